"""weston, a Wayland compositor of a test's own, on a socket in a runtime directory of its own.
It runs as a window on the test's X server (weston's x11 backend), so that the test sees its
output and types into it; its headless backend cannot host SDL 2.26's Wayland video driver,
which crashes as it starts there."""

import os

from server_process import ServerProcess

SOCKET = "wayland-show"


class Compositor(ServerProcess):
    def __init__(self, x, width, height):
        super().__init__("vellmora-weston-")
        env = dict(os.environ, DISPLAY=x.name, XDG_RUNTIME_DIR=self.dir, HOME=self.dir,
                   XDG_CONFIG_HOME=self.dir, DBUS_SESSION_BUS_ADDRESS="disabled:")
        env.pop("WAYLAND_DISPLAY", None)
        # What a client needs to reach it.
        self.client_env = {"WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": self.dir}
        self.start("weston", ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}",
                              f"--width={width}", f"--height={height}", "--idle-time=0",
                              "--no-config"],
                   env, lambda: os.path.exists(os.path.join(self.dir, SOCKET)))
