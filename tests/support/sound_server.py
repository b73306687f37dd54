"""Sound servers of a test's own, each with one null sink, "show", whose monitor can be
recorded, on sockets in a scratch directory: PulseAudio, or PipeWire with its session manager
and its PulseAudio-compatible server. No system or user instance is used or started: clients
get the sockets, and a client configuration that forbids them to spawn a server of their own.
The servers run at the real-time priority a desktop gives them, where the test may grant it."""

import os
import re
import subprocess

from server_process import ServerProcess

SINK = "show"
RATE = 44100


class SoundServer(ServerProcess):
    """What both servers share: the clients' settings, pactl, the stream's latency as the
    server reports it, and a crash."""

    def __init__(self, prefix):
        super().__init__(prefix)
        client_config = os.path.join(self.dir, "client.conf")
        with open(client_config, "w") as out:
            out.write("autospawn = no\n")
        # What every client of this server needs in its environment.
        self.client_env = {
            "PULSE_CLIENTCONFIG": client_config,
            "PULSE_RUNTIME_PATH": os.path.join(self.dir, "runtime"),
            "PULSE_STATE_PATH": os.path.join(self.dir, "state"),
        }

    def server_env(self):
        """The environment of the server's own processes: no X11 or D-Bus session for them to
        publish themselves on or to start."""
        env = dict(os.environ, HOME=self.dir, XDG_CONFIG_HOME=self.dir, **self.client_env)
        env.pop("DISPLAY", None)
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        return env

    def answers(self):
        return self.pactl("info", check=False).returncode == 0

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

    def scheduling(self):
        """The scheduling policies of the server's threads, as ps names them."""
        pids = [str(p.pid) for p in self.processes]
        classes = subprocess.run(["ps", "-L", "-o", "cls=", "-p", ",".join(pids)],
                                 capture_output=True, text=True).stdout.split()
        return "/".join(sorted(set(classes)))

    def kill(self):
        """The server dies at once, as a crashed one would."""
        for process in self.sound_processes():
            process.kill()
            process.wait()


class PulseAudio(SoundServer):
    """sink_options: further arguments of module-null-sink."""

    def __init__(self, sink_options=""):
        super().__init__("vellmora-pulse-")
        socket = os.path.join(self.dir, "native")
        config = os.path.join(self.dir, "server.pa")
        with open(config, "w") as out:
            out.write(f"load-module module-null-sink sink_name={SINK} rate={RATE} "
                      f"{sink_options}\n"
                      f"load-module module-native-protocol-unix socket={socket} "
                      "auth-anonymous=1\n"
                      f"set-default-sink {SINK}\n")
        self.client_env["PULSE_SERVER"] = f"unix:{socket}"
        self.start("pulseaudio", ["pulseaudio", "-n", "-F", config, "--daemonize=no",
                                  "--exit-idle-time=-1", "--use-pid-file=no",
                                  "--log-target=stderr", "--realtime=yes",
                                  "--high-priority=yes"],
                   self.server_env(), self.answers)

    def sound_processes(self):
        return self.processes


class PipeWire(SoundServer):
    """PipeWire, WirePlumber and pipewire-pulse on a session bus of their own (WirePlumber
    ends at once without one). The sink is PipeWire's own; WirePlumber makes it the default
    and links the show's stream to it. Its device monitors are off: the test's sink is the
    only output."""

    def __init__(self):
        super().__init__("vellmora-pipewire-")
        self.write("pipewire/pipewire.conf.d/show.conf", f"""context.objects = [
  {{ factory = adapter
    args = {{ factory.name = support.null-audio-sink node.name = {SINK}
             media.class = Audio/Sink audio.position = [ FL FR ] object.linger = true }} }}
]
""")
        self.write("wireplumber/main.lua.d/90-show.lua", "alsa_monitor.enabled = false\n"
                   "v4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n")
        self.write("wireplumber/bluetooth.lua.d/90-show.lua", "bluez_monitor.enabled = false\n")
        bus = os.path.join(self.dir, "bus")
        # pipewire-pulse listens in the clients' PULSE_RUNTIME_PATH.
        native = os.path.join(self.client_env["PULSE_RUNTIME_PATH"], "native")
        self.client_env.update(PULSE_SERVER=f"unix:{native}", PIPEWIRE_RUNTIME_DIR=self.dir)
        env = dict(self.server_env(), XDG_RUNTIME_DIR=self.dir,
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        self.start("the session bus", ["dbus-daemon", "--session", f"--address=unix:path={bus}",
                                       "--nofork", "--nopidfile"],
                   env, lambda: os.path.exists(bus))
        self.pipewire = self.start("pipewire", ["pipewire"], env,
                                   lambda: os.path.exists(os.path.join(self.dir, "pipewire-0")))
        self.start("wireplumber", ["wireplumber"], env, lambda: True)
        self.pulse = self.start("pipewire-pulse", ["pipewire-pulse"], env,
                                lambda: self.default_sink() == SINK)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)

    def default_sink(self):
        text = self.pactl("info", check=False).stdout
        found = re.search(r"Default Sink: (\S+)", text)
        return found and found.group(1)

    def sound_processes(self):
        return [self.pulse, self.pipewire]


SERVERS = {"pulseaudio": PulseAudio, "pipewire": PipeWire}
