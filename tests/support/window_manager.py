"""openbox on a test's own X server, with its stock configuration (Alt+F4 closes a window), no
session manager and a home of its own, so that no viewer's settings take part."""

import os

from Xlib import Xatom
from Xlib import error as xerror

from server_process import ServerProcess
from x_server import TopWindow, wait_for


class WindowManager(ServerProcess):
    def __init__(self, x):
        super().__init__("vellmora-openbox-")
        self.x = x
        env = dict(os.environ, DISPLAY=x.name, HOME=self.dir, XDG_CONFIG_HOME=self.dir,
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        check = x.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        self.start("openbox", ["openbox", "--sm-disable"], env,
                   lambda: x.root.get_full_property(check, 0) is not None)

    def clients(self):
        """The windows openbox manages, by their client area: where it lies on the screen, and
        the frame's extents around it (left, right, top, bottom)."""
        display, root = self.x.display, self.x.root
        listed = root.get_full_property(display.intern_atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        found = []
        for window_id in (listed.value if listed else []):
            window = display.create_resource_object("window", window_id)
            try:
                geometry = window.get_geometry()
                origin = root.translate_coords(window, 0, 0)
                extents = window.get_full_property(
                    display.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
                top = TopWindow(window, self.x.window_name(window), origin.x, origin.y,
                                geometry.width, geometry.height)
            except xerror.XError:
                continue  # gone while we looked
            top.frame = tuple(extents.value) if extents else (0, 0, 0, 0)
            found.append(top)
        return found

    def wait_client(self, what, test, seconds=60.0):
        return wait_for(what, lambda: next((w for w in self.clients() if test(w)), None),
                        seconds)
