#!/usr/bin/env python3
"""Clicks the left button at a point of a wlroots desktop (sway), as a mouse would.

Usage: wayland-click.py X Y [WIDTH HEIGHT]   (the desktop's size, default 1280 1024)

A headless sway has no pointer device, so its windows get no pointer at all: this client makes
one with the virtual-pointer protocol (zwlr_virtual_pointer_manager_v1), moves it to the point
and clicks. It speaks the Wayland wire protocol itself, so the tests need no binding library.
"""
import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    def events(self):
        """Yields (object, opcode, payload) as they arrive."""
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                yield obj, word & 0xFFFF, payload
            data = self.sock.recv(65536)
            if not data:
                raise SystemExit("the compositor closed the connection")
            self.buffer += data

    def roundtrip(self, on_event=None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for obj, opcode, payload in self.events():
            if obj == callback:
                return
            if obj == 1 and opcode == 0:  # wl_display.error
                raise SystemExit("protocol error: %r" % payload)
            if on_event:
                on_event(obj, opcode, payload)


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(payload, at):
    (length,) = struct.unpack_from("<I", payload, at)
    text = payload[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 1280
    height = int(sys.argv[4]) if len(sys.argv) > 4 else 1024
    c = Connection()
    registry = c.new_id()
    c.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    globals_ = {}

    def on_global(obj, opcode, payload):
        if obj == registry and opcode == 0:
            (name,) = struct.unpack_from("<I", payload)
            interface, at = read_string(payload, 4)
            (version,) = struct.unpack_from("<I", payload, at)
            globals_[interface] = (name, version)

    c.roundtrip(on_global)
    if "zwlr_virtual_pointer_manager_v1" not in globals_ or "wl_seat" not in globals_:
        raise SystemExit("the compositor offers no virtual pointer")

    def bind(interface, version):
        obj = c.new_id()
        name, _ = globals_[interface]
        c.send(registry, 0, struct.pack("<I", name) + string(interface) + struct.pack("<II", version, obj))
        return obj

    seat = bind("wl_seat", 1)
    manager = bind("zwlr_virtual_pointer_manager_v1", 1)
    pointer = c.new_id()
    c.send(manager, 0, struct.pack("<II", seat, pointer))  # create_virtual_pointer
    c.roundtrip()
    now = lambda: int(time.monotonic() * 1000) & 0xFFFFFFFF
    c.send(pointer, 1, struct.pack("<IIIII", now(), x, y, width, height))  # motion_absolute
    c.send(pointer, 4)  # frame
    c.roundtrip()
    time.sleep(0.1)  # the window sees the pointer enter before the press
    for state in (1, 0):
        c.send(pointer, 2, struct.pack("<III", now(), BTN_LEFT, state))  # button
        c.send(pointer, 4)
        c.roundtrip()
        time.sleep(0.05)
    c.send(pointer, 8)  # destroy


if __name__ == "__main__":
    main()
