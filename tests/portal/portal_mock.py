# SPDX-License-Identifier: GPL-3.0-or-later
'''A stand-in desktop portal for the tests: Screenshot.PickColor and GlobalShortcuts.

The tests steer it through the interface org.tintwell.Test.PortalControl on the main object.
'''

import dbus
from gi.repository import GLib

import dbusmock
from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Screenshot'
SYSTEM_BUS = False

SHORTCUTS_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
REQUEST_IFACE = 'org.freedesktop.portal.Request'
REGISTRY_IFACE = 'org.freedesktop.host.portal.Registry'
CONTROL_IFACE = 'org.tintwell.Test.PortalControl'


def request_path(sender, token):
    return '/org/freedesktop/portal/desktop/request/%s/%s' % (
        sender.lstrip(':').replace('.', '_'), token)


def answer(self, options, response, results):
    '''Creates the Request and answers on it as configured; returns its path.'''
    token = str(options.get('handle_token', 'token%d' % len(self.requests)))
    if self.handle_mode == 'other':
        path = '/org/freedesktop/portal/desktop/request/elsewhere/%s' % token
    else:
        path = request_path(self.client, token)
    if path not in mockobject.objects:
        self.AddObject(path, REQUEST_IFACE, {}, [])
    self.requests.append(path)

    def emit():
        mockobject.objects[path].EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                            [dbus.UInt32(response), results])
        return False

    if self.delay_ms < 0:
        emit()  # before the call's reply
    else:
        GLib.timeout_add(self.delay_ms, emit)
    return dbus.ObjectPath(path)


def pick_color(self, parent_window, options):
    self.pick_calls.append(str(parent_window))
    results = {}
    if self.response == 0:
        results['color'] = dbus.Struct(
            (dbus.Double(self.color[0]), dbus.Double(self.color[1]), dbus.Double(self.color[2])),
            signature='ddd')
    return answer(self, options, self.response, dbus.Dictionary(results, signature='sv'))


def plain_shortcuts(shortcuts):
    return [(str(s[0]), {str(k): str(v) for k, v in s[1].items()}) for s in shortcuts]


def create_session(self, options):
    token = str(options.get('session_handle_token', 'session'))
    self.session = '/org/freedesktop/portal/desktop/session/%s/%s' % (
        self.client.lstrip(':').replace('.', '_'), token)
    if self.session not in mockobject.objects:
        self.AddObject(self.session, 'org.freedesktop.portal.Session', {}, [
            ('Close', '', '', ''),
        ])
    # 'create-only' binds as KDE Plasma 5.27 does: the shortcuts given here, and only those.
    self.session_shortcuts[self.session] = plain_shortcuts(options.get('shortcuts', []))
    return answer(self, options, self.shortcuts_response,
                  dbus.Dictionary({'session_handle': dbus.String(self.session)}, signature='sv'))


def bind_shortcuts(self, session, shortcuts, parent_window, options):
    if self.shortcuts_mode == 'create-only':
        chosen = self.session_shortcuts.get(str(session), [])
    else:
        chosen = plain_shortcuts(shortcuts)
    self.bound = [s for s in chosen if s[0] not in self.refused]
    bound = dbus.Array([dbus.Struct((s[0], dbus.Dictionary(
        {'description': s[1].get('description', ''),
         'trigger_description': s[1].get('preferred_trigger', '')}, signature='sv')))
        for s in self.bound], signature='(sa{sv})')
    return answer(self, options, self.shortcuts_response,
                  dbus.Dictionary({'shortcuts': bound}, signature='sv'))


def configure_shortcuts(self, mode, refused):
    self.shortcuts_mode = str(mode)
    self.refused = [str(r) for r in refused]


def register(self, app_id, options):
    self.registered.append(str(app_id))


def configure(self, client, response, delay_ms, version, handle_mode):
    self.client = str(client)
    self.response = int(response)
    self.delay_ms = int(delay_ms)
    self.handle_mode = str(handle_mode)
    self.props[MAIN_IFACE]['version'] = dbus.UInt32(version)


def activate(self, shortcut_id):
    self.EmitSignal(SHORTCUTS_IFACE, 'Activated', 'osta{sv}',
                    [dbus.ObjectPath(self.session), shortcut_id, dbus.UInt64(0),
                     dbus.Dictionary({}, signature='sv')])


def state(self):
    return dbus.Dictionary({
        'pick_calls': dbus.Array(self.pick_calls, signature='s'),
        'registered': dbus.Array(self.registered, signature='s'),
        'bound': dbus.Array(['%s=%s' % (i, o.get('preferred_trigger', ''))
                             for i, o in self.bound], signature='s'),
    }, signature='sv')


def load(mock, parameters):
    mock.client = ''
    mock.response = 0
    mock.delay_ms = 0
    mock.handle_mode = 'predicted'
    mock.color = parameters.get('color', [0.25, 0.5, 1.0])
    mock.shortcuts_response = 0
    mock.requests = []
    mock.pick_calls = []
    mock.registered = []
    mock.bound = []
    mock.shortcuts_mode = 'on-bind'
    mock.refused = []
    mock.session_shortcuts = {}
    mock.session = ''
    mock.AddProperties(MAIN_IFACE, {'version': dbus.UInt32(2)})
    mock.AddMethod(MAIN_IFACE, 'PickColor', 'sa{sv}', 'o', pick_color)
    mock.AddProperties(SHORTCUTS_IFACE, {'version': dbus.UInt32(1)})
    mock.AddMethod(SHORTCUTS_IFACE, 'CreateSession', 'a{sv}', 'o', create_session)
    mock.AddMethod(SHORTCUTS_IFACE, 'BindShortcuts', 'oa(sa{sv})sa{sv}', 'o', bind_shortcuts)
    if parameters.get('registry', True):
        mock.AddMethod(REGISTRY_IFACE, 'Register', 'sa{sv}', '', register)
    mock.AddMethod(CONTROL_IFACE, 'Configure', 'suiis', '', configure)
    mock.AddMethod(CONTROL_IFACE, 'Activate', 's', '', activate)
    mock.AddMethod(CONTROL_IFACE, 'ConfigureShortcuts', 'sas', '', configure_shortcuts)
    mock.AddMethod(CONTROL_IFACE, 'State', '', 'a{sv}', state)
