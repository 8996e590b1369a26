"""A private sound server with a null sink, and a recording of its monitor
in which every sound's onset and length can be found.

    server = SoundServer(folder)            # HOME, runtime and socket in folder
    env["PULSE_SERVER"] = server.address
    rec = Recorder(server)                  # records from now on
    ... play ...
    for start, length in rec.stop().sounds():   # monotonic seconds, seconds
        ...

The server is PulseAudio's own, or with ZUVKA_SOUND_SERVER=pipewire
PipeWire with WirePlumber and its pulse server, as Debian 13's desktops
have it; the program talks to either through the same socket protocol.

Times are time.monotonic() seconds. A recording's clock is tied to ours by
the arrival of parec's reads: sample a was heard no later than any read
that brought it or came after it, minus the samples after a in that read.
Only those later reads count: a busy server may drop samples or fall
behind, and a read from before such a gap would place every later sample
too early. The read soonest after its samples bounds a best
(`Recorder.slack` says by how much the bounds are late).
"""

import array
import bisect
import fcntl
import os
import shutil
import subprocess
import threading
import time

RATE = 44100
SINK = "zuvka_null"
KIND = os.environ.get("ZUVKA_SOUND_SERVER", "pulseaudio")
TOOLS = {"pulseaudio": ("pulseaudio", "parec", "pactl"),
         "pipewire": ("pipewire", "wireplumber", "pipewire-pulse", "parec", "pactl")}

# PipeWire's part, in drop-in files of a config folder of its own: the null
# sink; no real device, Bluetooth or camera taken from the desktop; no X11
# bell. Real-time scheduling where the system grants it (as root, or through
# RealtimeKit), as on a desktop: without it a busy machine starves the pulse
# server between the program and the sink, and a sound plays with gaps.
# The graph at the sounds' rate, so that the recording holds their very
# samples, not the server's resampling of them, twice over.
PIPEWIRE_CONF = f"""
context.properties = {{ module.x11.bell = false default.clock.rate = {RATE}
                       default.clock.allowed-rates = [ {RATE} ] }}
context.objects = [
    {{ factory = adapter
       args = {{ factory.name = support.null-audio-sink node.name = {SINK}
                media.class = Audio/Sink object.linger = true audio.position = [ MONO ]
                audio.rate = {RATE} priority.session = 2000 priority.driver = 2000 }} }}
]
"""
# WirePlumber 0.5's form: the session keeps no state, and none of the
# desktop's sound cards, Bluetooth, cameras, portal or login seat is used.
WIREPLUMBER_CONF = """
wireplumber.profiles = {
    main = {
        hardware.audio = disabled
        hardware.bluetooth = disabled
        hardware.video-capture = disabled
        support.reserve-device = disabled
        monitor.alsa.reserve-device = disabled
        support.portal-permissionstore = disabled
        script.client.access-portal = disabled
        support.logind = disabled
        monitor.bluez.seat-monitoring = disabled
        hooks.device.profile.state = disabled
        hooks.device.routes.state = disabled
        hooks.default-nodes.state = disabled
        hooks.stream.state = disabled
    }
}
"""


class SoundServerError(Exception):
    pass


def tools_missing():
    missing = [t for t in TOOLS.get(KIND, (KIND,)) if not shutil.which(t)]
    if KIND == "pipewire" and not missing and wireplumber_version() < (0, 5):
        # Older ones take Lua, not WIREPLUMBER_CONF, and would open the
        # desktop's sound cards.
        missing.append("wireplumber 0.5 or later")
    return missing


def wireplumber_version():
    said = subprocess.run(["wireplumber", "--version"], capture_output=True, text=True,
                          timeout=20).stdout
    for line in said.splitlines():
        if "libwireplumber" in line:
            return tuple(int(n) for n in line.split()[-1].split(".")[:2])
    return (0, 0)


class SoundServer:
    """A null sink SINK and a pulse socket that takes anonymous clients (any
    account), none of the system's or the desktop's devices: pulseaudio -n,
    or PipeWire's three daemons. Its home and runtime folder are its own."""

    def __init__(self, folder, log=None):
        self.folder = folder
        self.home = os.path.join(folder, "pulse-home")
        self.runtime = os.path.join(folder, "pulse-runtime")
        for path in (self.home, self.runtime):
            os.makedirs(path, mode=0o700, exist_ok=True)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("PULSE_", "XDG_", "DBUS_", "PIPEWIRE_"))
               and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        self.env = env
        self.log = log or os.path.join(folder, "sound-server.log")
        self.processes = []
        with open(self.log, "wb") as out:
            if KIND == "pipewire":
                self.socket = os.path.join(self.runtime, "pulse", "native")
                self._start_pipewire(out)
            else:
                self.socket = os.path.join(self.runtime, "native")
                # As root it warns and runs as a per-user server all the same.
                self._start(out, "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                            "--use-pid-file=false", "--system=false", "-F", "/dev/null",
                            "--log-target=stderr", "--realtime=false", "--high-priority=false",
                            f"--load=module-null-sink sink_name={SINK} rate={RATE}",
                            "--load=module-native-protocol-unix auth-anonymous=1 "
                            f"socket={self.socket}")
        self.address = "unix:" + self.socket
        deadline = time.monotonic() + 20
        while not self._ready():
            if any(p.poll() is not None for p in self.processes) or \
                    time.monotonic() > deadline:
                self.close()
                raise SoundServerError(f"{KIND} did not start:\n" + self.said())
            time.sleep(0.02)

    def _start(self, out, *argv):
        self.processes.append(subprocess.Popen(
            argv, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
            stderr=subprocess.STDOUT, start_new_session=True))

    def _start_pipewire(self, out):
        if tools_missing():
            raise SoundServerError("cannot start PipeWire: " + ", ".join(tools_missing()))
        config = os.path.join(self.folder, "pipewire-config")
        for name, text in (("pipewire/pipewire.conf.d", PIPEWIRE_CONF),
                           ("wireplumber/wireplumber.conf.d", WIREPLUMBER_CONF)):
            os.makedirs(os.path.join(config, name), exist_ok=True)
            with open(os.path.join(config, name, "zuvka.conf"), "w") as f:
                f.write(text)
        self.env.update(XDG_CONFIG_HOME=config,
                        XDG_STATE_HOME=os.path.join(self.folder, "pipewire-state"))
        self._start(out, "pipewire")
        # The other two give up at once when its socket is not there yet.
        socket = os.path.join(self.runtime, "pipewire-0")
        deadline = time.monotonic() + 20
        while not os.path.exists(socket):
            if self.processes[0].poll() is not None or time.monotonic() > deadline:
                self.close()
                raise SoundServerError("pipewire did not start:\n" + self.said())
            time.sleep(0.02)
        self._start(out, "wireplumber")
        self._start(out, "pipewire-pulse")

    def _ready(self):
        if not os.path.exists(self.socket):
            return False
        if KIND != "pipewire":
            return True
        # The pulse socket comes before the session manager has the sink.
        done = subprocess.run(["pactl", "--server", "unix:" + self.socket, "list", "short",
                               "sinks"], capture_output=True, text=True, timeout=20,
                              env=self.env)
        return SINK in done.stdout

    def said(self):
        with open(self.log, "rb") as f:
            return f.read().decode(errors="replace")[-4000:]

    def stream_cycles(self):
        """For each playback stream now, the cycle it asks PipeWire's graph
        for (node.latency), in seconds; PulseAudio says none."""
        out = subprocess.run(["pactl", "--server", self.address, "list", "sink-inputs"],
                             capture_output=True, text=True, timeout=20, env=self.env)
        cycles = []
        for line in out.stdout.splitlines():
            name, _, value = line.strip().partition(" = ")
            if name == "node.latency":
                frames, _, rate = value.strip('"').partition("/")
                cycles.append(int(frames) / int(rate))
        return cycles

    def streams(self):
        """The playback streams the server has now (pactl list sink-inputs)."""
        out = subprocess.run(["pactl", "--server", self.address, "list", "short",
                              "sink-inputs"], capture_output=True, text=True, timeout=20,
                             env=self.env)
        return [line for line in out.stdout.splitlines() if line.strip()]

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


# A recorder ahead of the machine's other work where the system lets it,
# as the sound server is: one held up loses what it should have heard or
# hears it late. A command's prefix: where raising it is not allowed, nice
# says so and runs the command as it is.
AHEAD = ("nice", "-n", "-11")


class Recorder:
    """parec from the null sink's monitor, 16-bit mono at RATE. At 5 ms the
    sink works in 5-ms blocks whatever plays; with latency_msec=None the
    streams that play set its blocks, and so how closely the clock is tied.
    The default is 5 ms on PulseAudio; on PipeWire, whose whole graph would
    then run in 5-ms cycles, four times shorter than the program asks for,
    20 ms, as a busy machine keeps that pace."""

    def __init__(self, server, latency_msec="default"):
        if latency_msec == "default":
            latency_msec = 20 if KIND == "pipewire" else 5
        self.chunks = []      # (arrival, samples so far)
        self.data = bytearray()
        latency = [f"--latency-msec={latency_msec}"] if latency_msec else []
        self.process = subprocess.Popen(
            [*AHEAD, "parec", "--server", server.address, "-d", SINK + ".monitor",
             "--format=s16le", f"--rate={RATE}", "--channels=1", *latency,
             "--raw"], env=server.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, bufsize=0)
        # Room for seconds of sound in the pipe, so that a reader held up by
        # a busy machine does not make parec, and so the server, drop any.
        try:
            fcntl.fcntl(self.process.stdout, fcntl.F_SETPIPE_SZ, 1 << 20)
        except OSError:
            pass
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        deadline = time.monotonic() + 20
        while len(self.data) < RATE // 5:  # flowing: 0.1 s in
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise SoundServerError("parec recorded nothing")
            time.sleep(0.01)

    def _read(self):
        out = self.process.stdout
        while True:
            chunk = out.read(4096)
            if not chunk:
                return
            now = time.monotonic()
            self.data += chunk
            self.chunks.append((now, len(self.data) // 2))

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.reader.join(10)
        return self

    def samples(self):
        return array.array("h", bytes(self.data[:len(self.data) // 2 * 2]))

    def _latest(self):
        """For each read k, the least (t - n / RATE) over reads k and after:
        the time of sample a is at most this, of the first read past a, plus
        a / RATE."""
        latest, least = [], float("inf")
        for t, n in reversed(self.chunks):
            least = min(least, t - n / RATE)
            latest.append(least)
        latest.reverse()
        return latest

    def time_of(self, a, latest=None):
        """The monotonic time at which sample a was heard, at the latest."""
        latest = latest or self._latest()
        k = bisect.bisect_right([n for _, n in self.chunks], a)
        if k == len(self.chunks):
            raise SoundServerError(f"sample {a} is past the recording's end")
        return latest[k] + a / RATE

    def slack(self):
        """How late the reads came at their median, beside the bound that
        reads after them gave: each time_of is late by about this."""
        latest = self._latest()
        lateness = sorted(t - n / RATE - bound for (t, n), bound in zip(self.chunks, latest))
        return lateness[len(lateness) // 2]

    def sounds(self, level=0.01, gap=0.1, audible=False):
        """(start, length) of every sound: louder than `level` of full scale,
        apart from the next by at least `gap` seconds of silence. audible:
        the length leaves out the gaps of silence inside it."""
        samples = self.samples()
        latest = self._latest()
        return [(self.time_of(a, latest), length(samples, a, b, level, audible))
                for a, b in runs(samples, level, gap)]

    def sound_samples(self, level=0.01, gap=0.1):
        """The samples of each sound that sounds() finds."""
        samples = self.samples()
        return [samples[a:b] for a, b in runs(samples, level, gap)]


def runs(samples, level=0.01, gap=0.1):
    """[start, end) sample ranges of sound in `samples`."""
    threshold = int(32767 * level)
    quiet = int(RATE * gap)
    found = []
    start = last = None
    for i, v in enumerate(samples):
        if v > threshold or v < -threshold:
            if start is None:
                start = i
            elif i - last > quiet:
                found.append((start, last + 1))
                start = i
            last = i
    if start is not None:
        found.append((start, last + 1))
    return found


def length(samples, a, b, level=0.01, audible=False):
    """Seconds from sample a to b; audible: only its 1-ms blocks with a
    sample louder than `level` of full scale count."""
    if not audible:
        return (b - a) / RATE
    threshold = int(32767 * level)
    step = RATE // 1000
    return sum(1 for i in range(a, b, step)
               if max(map(abs, samples[i:min(i + step, b)])) > threshold) / 1000


def wave_samples(path):
    """The samples of a 16-bit mono WAV file at RATE."""
    import wave
    with wave.open(path) as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        return array.array("h", w.readframes(w.getnframes()))


def wave_runs(path, level=0.01, gap=0.1, audible=False):
    """The same for a 16-bit mono WAV file at RATE, in seconds."""
    data = wave_samples(path)
    return [((a / RATE), length(data, a, b, level, audible)) for a, b in runs(data, level, gap)]


def pieces(heard, source, level=0.01, tolerance=2):
    """What of `source` (samples) a recording `heard` (samples) holds, in
    order: (ms into heard, ms into source or None where it matches nothing,
    ms long). Silence in `heard` between pieces is left out. A sound cut
    short at either end, or with samples dropped or added inside, shows as
    where its pieces start and stop."""
    threshold = int(32767 * level)
    key = 32

    def same(i, j):
        return abs(heard[i] - source[j]) <= tolerance

    def find(i, near):
        # Nearest first: where the last piece ended, then ever further off.
        for d in range(len(source)):
            for j in (near + d, near - d) if d else (near,):
                if 0 <= j <= len(source) - key and all(same(i + m, j + m) for m in range(key)):
                    return j
        return None

    found, i, near = [], 0, 0
    while i < len(heard):
        while i < len(heard) and abs(heard[i]) <= threshold:
            i += 1
        if i + key > len(heard):
            break
        j = find(i, near)
        if j is None:  # 10 ms that are not in source: one piece with its like
            step = min(RATE // 100, len(heard) - i)
            if found and found[-1][1] is None and found[-1][0] + found[-1][2] == i:
                found[-1] = (found[-1][0], None, found[-1][2] + step)
            else:
                found.append((i, None, step))
            i += step
            continue
        n = 0
        while i + n < len(heard) and j + n < len(source) and same(i + n, j + n):
            n += 1
        found.append((i, j, n))
        i, near = i + n, j + n
    ms = 1000 / RATE
    return [(round(i * ms), None if j is None else round(j * ms), round(n * ms))
            for i, j, n in found]


def unwhole(heard, source, missed_ms, level=0.01):
    """Why pieces() of a sound `heard` are not all of `source` (samples), in
    order, but for what a server that misses a cycle now and then loses or
    delays: at most missed_ms of sound at the start, the end and each break
    (its quiet stretches lost count for nothing). None if they are."""
    slack = missed_ms + 1  # edges blur by a sample or so
    step = RATE // 1000
    source_ms = len(source) // step

    def sound_ms(a, b):  # of source, a to b ms
        a, b = max(a, 0), min(b, source_ms)
        return round(length(source, a * step, b * step, level, audible=True) * 1000) if a < b else 0

    if not heard or any(of is None for _, of, _ in heard):
        return "not the file's samples" if heard else "nothing"
    if sound_ms(0, heard[0][1]) > slack:
        return f"its first {heard[0][1]} ms missing"
    end = heard[-1][1] + heard[-1][2]
    if sound_ms(end, source_ms) > slack:
        return f"its last {source_ms - end} ms missing"
    for (at, of, n), (at2, of2, _) in zip(heard, heard[1:]):
        skipped, between = of2 - (of + n), at2 - (at + n)
        if skipped < -1:
            return f"its {of2}-{of + n} ms heard twice"
        if sound_ms(of + n, of2) > slack:
            return f"{sound_ms(of + n, of2)} ms of it lost at {of + n} ms"
        if between - skipped > slack:
            return f"{between - skipped} ms of silence inside it at {of + n} ms"
    return None
