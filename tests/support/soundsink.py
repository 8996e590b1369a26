"""A private PulseAudio server with a null sink, and a recording of its
monitor in which every sound's onset and length can be found.

    server = SoundServer(folder)            # HOME, runtime and socket in folder
    env["PULSE_SERVER"] = server.address
    rec = Recorder(server)                  # records from now on
    ... play ...
    for start, length in rec.stop().sounds():   # monotonic seconds, seconds
        ...

Times are time.monotonic() seconds. A recording's clock is tied to ours by
the arrival of parec's reads: sample n was heard no later than a read that
brought it, minus the samples after it in that read; the read that came
soonest after its samples bounds the offset best (`Recorder.slack` says by
how much it may be late).
"""

import array
import os
import shutil
import subprocess
import threading
import time

RATE = 44100
SINK = "zuvka_null"


class SoundServerError(Exception):
    pass


def tools_missing():
    return [t for t in ("pulseaudio", "parec") if not shutil.which(t)]


class SoundServer:
    """pulseaudio -n: none of the system's configuration, no real device, a
    null sink and a socket that takes anonymous clients (any account)."""

    def __init__(self, folder, log=None):
        self.folder = folder
        self.home = os.path.join(folder, "pulse-home")
        self.runtime = os.path.join(folder, "pulse-runtime")
        for path in (self.home, self.runtime):
            os.makedirs(path, mode=0o700, exist_ok=True)
        self.socket = os.path.join(self.runtime, "native")
        self.address = "unix:" + self.socket
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("PULSE_", "XDG_", "DBUS_"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        self.env = env
        self.log = log or os.path.join(folder, "pulseaudio.log")
        with open(self.log, "wb") as out:
            # As root it warns and runs as a per-user server all the same.
            self.process = subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                 "--use-pid-file=false", "--system=false", "-F", "/dev/null",
                 "--log-target=stderr", "--realtime=false", "--high-priority=false",
                 f"--load=module-null-sink sink_name={SINK} rate={RATE}",
                 f"--load=module-native-protocol-unix auth-anonymous=1 socket={self.socket}"],
                env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                start_new_session=True)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise SoundServerError("pulseaudio did not start:\n" + self.said())
            time.sleep(0.02)

    def said(self):
        with open(self.log, "rb") as f:
            return f.read().decode(errors="replace")[-4000:]

    def streams(self):
        """The playback streams the server has now (pactl list sink-inputs)."""
        out = subprocess.run(["pactl", "--server", self.address, "list", "short",
                              "sink-inputs"], capture_output=True, text=True, timeout=20,
                             env=self.env)
        return [line for line in out.stdout.splitlines() if line.strip()]

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Recorder:
    """parec from the null sink's monitor, 16-bit mono at RATE."""

    def __init__(self, server):
        self.chunks = []      # (arrival, samples so far)
        self.data = bytearray()
        self.process = subprocess.Popen(
            ["parec", "--server", server.address, "-d", SINK + ".monitor",
             "--format=s16le", f"--rate={RATE}", "--channels=1", "--latency-msec=5",
             "--raw"], env=server.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, bufsize=0)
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

    def origin(self):
        """The monotonic time of sample 0 (at the latest)."""
        return min(t - n / RATE for t, n in self.chunks[len(self.chunks) // 10:])

    def slack(self):
        """How late the reads came at their median: the origin's uncertainty
        is below this."""
        o = self.origin()
        lateness = sorted(t - n / RATE - o for t, n in self.chunks)
        return lateness[len(lateness) // 2]

    def sounds(self, level=0.01, gap=0.1):
        """(start, length) of every sound: louder than `level` of full scale,
        apart from the next by at least `gap` seconds of silence."""
        return [(self.origin() + a / RATE, (b - a) / RATE)
                for a, b in runs(self.samples(), level, gap)]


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


def wave_runs(path, level=0.01, gap=0.1):
    """The same for a 16-bit mono WAV file at RATE, in seconds."""
    import wave
    with wave.open(path) as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        data = array.array("h", w.readframes(w.getnframes()))
    return [((a / RATE), (b - a) / RATE) for a, b in runs(data, level, gap)]
