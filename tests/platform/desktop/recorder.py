#!/usr/bin/python3
# Recording stand-ins for the desktop's inhibition services on a private bus. Each role
# given on the command line takes its bus name and writes one line per call to standard
# output, flushed at once:
#   portal       org.freedesktop.portal.Desktop: Inhibit(window, flags, options) returns the
#                request object its handle_token names, and grants it (Response 0) before
#                that reply leaves, as early as a portal can; Close on it releases
#   portal-refuses   the same with Response 2, as the GTK backend answers the suspend flag
#   portal-silent    the same with no Response ever, as when the permission store allows none
#   portal-old   grants after its reply, on a request path of its own (older portals ignore
#                handle_token)
#   power        org.freedesktop.PowerManagement: Inhibit / UnInhibit with a cookie
#   logind       org.freedesktop.login1 (run it on the bus given as the system bus):
#                Inhibit(what, who, why, mode) returns a descriptor; its closing releases
#   NAME:PATH    a ScreenSaver service (org.freedesktop.ScreenSaver:/org/freedesktop/ScreenSaver)
# "ready" and the recorder's unique name are printed once every name is held; its /Recorder
# object's org.mirvane.Recorder.Holds() lists the live holds, sorted (ROLE:COOKIE,
# portal:PATH, logind:N). A refused portal request stays until closed, so that the Close is
# seen. With --late, every reply (and the portal's Response) waits until a line "answer"
# comes on standard input. With --watch, a caller that leaves the bus while it still holds a
# request is said as "Gone ROLE COOKIE-OR-REQUEST", as the desktops' services release a
# request whose owner is gone (a crash, a kill).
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
late = '--late' in sys.argv[1:]
held = {}  # cookie, request path or logind number -> role, while held
waiting = []  # with --late: the answers still to give


def hold(role, key, sender):
    held[key] = role
    if watching:
        def owner_changed(owner):
            if not owner and key in held:
                say('Gone', held.pop(key), key)
        bus.watch_name_owner(sender, owner_changed)


def say(*words):
    print(' '.join(str(w) for w in words), flush=True)


def answer(give):
    if late:
        waiting.append(give)
    else:
        give()


def command(fd, condition):
    line = sys.stdin.readline()
    if not line:
        return False
    if line.strip() == 'answer':
        while waiting:
            waiting.pop(0)()
    return True


class Recorder(dbus.service.Object):
    @dbus.service.method('org.mirvane.Recorder', in_signature='', out_signature='as')
    def Holds(self):
        return sorted('%s:%s' % (role, key) for key, role in held.items())


class Request(dbus.service.Object):
    def __init__(self, path):
        super().__init__(bus, path)
        self.path = path
        self.open = True

    @dbus.service.signal('org.freedesktop.portal.Request', signature='ua{sv}')
    def Response(self, code, results):
        pass

    @dbus.service.method('org.freedesktop.portal.Request', in_signature='', out_signature='')
    def Close(self):
        held.pop(self.path, None)
        say('Close', self.path)
        self.end()

    def end(self):
        if self.open:
            self.open = False
            self.remove_from_connection()


def portal_class(kind):
    class Portal(dbus.service.Object):
        count = 0

        @dbus.service.method('org.freedesktop.portal.Inhibit', in_signature='sua{sv}', out_signature='o',
                             sender_keyword='sender', async_callbacks=('reply', 'error'))
        def Inhibit(self, window, flags, options, sender=None, reply=None, error=None):
            Portal.count += 1
            token = str(options.get('handle_token', ''))
            if kind == 'portal-old' or not token:
                path = '/org/freedesktop/portal/desktop/request/1_1/r%d' % Portal.count
            else:
                path = '/org/freedesktop/portal/desktop/request/%s/%s' % (sender[1:].replace('.', '_'), token)
            say('Inhibit', kind, 'flags=%d' % flags, 'reason=%s' % options.get('reason', ''), '->', path)

            def give():
                request = Request(path)

                def respond(code):
                    if code == 0:
                        hold('portal', path, sender)
                    request.Response(dbus.UInt32(code), dbus.Dictionary({}, signature='sv'))

                if kind == 'portal':
                    respond(0)
                reply(dbus.ObjectPath(path))
                if kind == 'portal-old':
                    respond(0)
                elif kind == 'portal-refuses':
                    respond(2)
            answer(give)

    return Portal


def cookie_class(interface):
    # dbus-python reads the interface of a method from the class, so each one gets its own.
    class Service(dbus.service.Object):
        cookie = 40

        def __init__(self, role, path):
            super().__init__(bus, path)
            self.role = role

        @dbus.service.method(interface, in_signature='ss', out_signature='u', sender_keyword='sender',
                             async_callbacks=('reply', 'error'))
        def Inhibit(self, application, reason, sender=None, reply=None, error=None):
            Service.cookie += 1
            cookie = Service.cookie
            say('Inhibit', self.role, application + '|' + reason, '->', cookie)

            def give():
                hold(self.role, cookie, sender)
                reply(dbus.UInt32(cookie))
            answer(give)

        @dbus.service.method(interface, in_signature='u', out_signature='')
        def UnInhibit(self, cookie):
            held.pop(int(cookie), None)
            say('UnInhibit', self.role, cookie)

    return Service


class Logind(dbus.service.Object):
    count = 0

    @dbus.service.method('org.freedesktop.login1.Manager', in_signature='ssss', out_signature='h',
                         async_callbacks=('reply', 'error'))
    def Inhibit(self, what, who, why, mode, reply=None, error=None):
        say('Inhibit logind', what, who + '|' + why, mode)

        def give():
            Logind.count += 1
            key = Logind.count
            read_end, write_end = os.pipe()
            held[key] = 'logind'

            def closed(fd, condition):
                held.pop(key, None)
                say('Released logind')
                os.close(fd)
                return False

            GLib.io_add_watch(read_end, GLib.IO_HUP | GLib.IO_ERR, closed)
            fd = dbus.types.UnixFd(write_end)
            os.close(write_end)
            reply(fd)
        answer(give)


keep = []
for role in sys.argv[1:]:
    if role in ('--watch', '--late'):
        continue
    if role.startswith('portal'):
        names.append(dbus.service.BusName('org.freedesktop.portal.Desktop', bus))
        keep.append(portal_class(role)(bus, '/org/freedesktop/portal/desktop'))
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
GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, command)
keep.append(Recorder(bus, '/Recorder'))
say('ready', bus.get_unique_name())
loop.run()
