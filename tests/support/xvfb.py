"""A private X server for the end-to-end scripts."""

import os
import subprocess


def start_xvfb(start=subprocess.Popen):
    """Starts Xvfb on a free display number with `start` (Popen or a wrapper
    that keeps track of what it started). Returns the process and the display
    name, or None for the name when the server did not come up."""
    read_fd, write_fd = os.pipe()
    # -displayfd: the server picks a free display number and tells us.
    server = start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"],
                   pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    number = number.decode().strip()
    return server, (":" + number if number else None)
