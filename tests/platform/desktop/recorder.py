#!/usr/bin/python3
# Recording stand-ins for the desktop's inhibition services on a private bus. Each role
# given on the command line takes its bus name and writes one line per call to standard
# output, flushed at once:
#   portal       org.freedesktop.portal.Desktop: Inhibit(window, flags, options) returns a
#                request object; Close on it releases
#   power        org.freedesktop.PowerManagement: Inhibit / UnInhibit with a cookie
#   logind       org.freedesktop.login1 (run it on the bus given as the system bus):
#                Inhibit(what, who, why, mode) returns a descriptor; its closing releases
#   NAME:PATH    a ScreenSaver service (org.freedesktop.ScreenSaver:/org/freedesktop/ScreenSaver)
# "ready" is printed once every name is held. With --watch, a caller that leaves the bus
# while it still holds a request is said as "Gone ROLE COOKIE-OR-REQUEST", as the desktops'
# services release a request whose owner is gone (a crash, a kill).
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
names = []
watching = '--watch' in sys.argv[1:]
held = {}  # cookie or request path -> role, while held


def hold(role, key, sender):
    held[key] = role
    if watching:
        def owner_changed(owner):
            if not owner and key in held:
                say('Gone', held.pop(key), key)
        bus.watch_name_owner(sender, owner_changed)


def say(*words):
    print(' '.join(str(w) for w in words), flush=True)


class Request(dbus.service.Object):
    def __init__(self, path):
        super().__init__(bus, path)
        self.path = path

    @dbus.service.method('org.freedesktop.portal.Request', in_signature='', out_signature='')
    def Close(self):
        held.pop(self.path, None)
        say('Close', self.path)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    count = 0

    @dbus.service.method('org.freedesktop.portal.Inhibit', in_signature='sua{sv}', out_signature='o',
                         sender_keyword='sender')
    def Inhibit(self, window, flags, options, sender=None):
        Portal.count += 1
        path = '/org/freedesktop/portal/desktop/request/1_1/r%d' % Portal.count
        Request(path)
        hold('portal', path, sender)
        say('Inhibit portal', 'flags=%d' % flags, 'reason=%s' % options.get('reason', ''), '->', path)
        return dbus.ObjectPath(path)


def cookie_class(interface):
    # dbus-python reads the interface of a method from the class, so each one gets its own.
    class Service(dbus.service.Object):
        cookie = 40

        def __init__(self, role, path):
            super().__init__(bus, path)
            self.role = role

        @dbus.service.method(interface, in_signature='ss', out_signature='u', sender_keyword='sender')
        def Inhibit(self, application, reason, sender=None):
            Service.cookie += 1
            hold(self.role, Service.cookie, sender)
            say('Inhibit', self.role, application + '|' + reason, '->', Service.cookie)
            return dbus.UInt32(Service.cookie)

        @dbus.service.method(interface, in_signature='u', out_signature='')
        def UnInhibit(self, cookie):
            held.pop(int(cookie), None)
            say('UnInhibit', self.role, cookie)

    return Service


class Logind(dbus.service.Object):
    @dbus.service.method('org.freedesktop.login1.Manager', in_signature='ssss', out_signature='h')
    def Inhibit(self, what, who, why, mode):
        read_end, write_end = os.pipe()
        say('Inhibit logind', what, who + '|' + why, mode)

        def closed(fd, condition):
            say('Released logind')
            os.close(fd)
            return False

        GLib.io_add_watch(read_end, GLib.IO_HUP | GLib.IO_ERR, closed)
        fd = dbus.types.UnixFd(write_end)
        os.close(write_end)
        return fd


keep = []
for role in sys.argv[1:]:
    if role == '--watch':
        continue
    if role == 'portal':
        names.append(dbus.service.BusName('org.freedesktop.portal.Desktop', bus))
        keep.append(Portal(bus, '/org/freedesktop/portal/desktop'))
    elif role == 'power':
        names.append(dbus.service.BusName('org.freedesktop.PowerManagement', bus))
        keep.append(cookie_class('org.freedesktop.PowerManagement.Inhibit')('power', '/org/freedesktop/PowerManagement/Inhibit'))
    elif role == 'logind':
        names.append(dbus.service.BusName('org.freedesktop.login1', bus))
        keep.append(Logind(bus, '/org/freedesktop/login1'))
    else:
        name, path = role.split(':')
        names.append(dbus.service.BusName(name, bus))
        keep.append(cookie_class(name)(name, path))
say('ready')
loop.run()
