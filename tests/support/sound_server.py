"""A PulseAudio server of a test's own: one null sink, "show", whose monitor can be recorded,
on a socket in a scratch directory. No system or user instance is used or started: clients get
the socket, and a client configuration that forbids them to spawn a server of their own."""

import os
import re
import subprocess

from server_process import ServerProcess
from x_server import wait_for

SINK = "show"
RATE = 44100


class SoundServer(ServerProcess):
    """sink_options: further arguments of module-null-sink."""

    def __init__(self, sink_options=""):
        super().__init__("vellmora-pulse-")
        socket = os.path.join(self.dir, "native")
        config = os.path.join(self.dir, "server.pa")
        with open(config, "w") as out:
            out.write(f"load-module module-null-sink sink_name={SINK} rate={RATE} {sink_options}\n"
                      f"load-module module-native-protocol-unix socket={socket} "
                      "auth-anonymous=1\n"
                      f"set-default-sink {SINK}\n")
        client_config = os.path.join(self.dir, "client.conf")
        with open(client_config, "w") as out:
            out.write("autospawn = no\n")
        # What every client of this server needs in its environment.
        self.client_env = {
            "PULSE_SERVER": f"unix:{socket}",
            "PULSE_CLIENTCONFIG": client_config,
            "PULSE_RUNTIME_PATH": os.path.join(self.dir, "runtime"),
            "PULSE_STATE_PATH": os.path.join(self.dir, "state"),
        }
        env = dict(os.environ, HOME=self.dir, **self.client_env)
        # No X11 or D-Bus session for it to publish itself on or to start.
        env.pop("DISPLAY", None)
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        self.start(["pulseaudio", "-n", "-F", config, "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--log-target=stderr"], env)
        try:
            wait_for("the sound server", lambda: self.process.poll() is not None or
                     self.pactl("info", check=False).returncode == 0, seconds=30)
            if self.process.poll() is not None:
                raise RuntimeError(f"pulseaudio ended: {self.log_text()}")
        except BaseException:
            self.close()
            raise

    def env(self, base):
        """base with this server's client settings, for a process to start."""
        return dict(base, **self.client_env)

    def pactl(self, *args, check=True):
        return subprocess.run(["pactl", *args], env=self.env(os.environ), capture_output=True,
                              text=True, check=check, timeout=30)

    def stream_latency_ms(self):
        """The latency the server reports for the one playing stream: its buffer and the sink's,
        in milliseconds; None without a stream."""
        text = self.pactl("list", "sink-inputs").stdout
        buffer = re.search(r"Buffer Latency: (\d+) usec", text)
        sink = re.search(r"Sink Latency: (\d+) usec", text)
        if not buffer or not sink:
            return None
        return int(buffer.group(1)) / 1000, int(sink.group(1)) / 1000

    def kill(self):
        """The server dies at once, as a crashed one would."""
        self.process.kill()
        self.process.wait()
