#!/usr/bin/env python3
"""The real program on a pseudo-terminal of 80x25 (TERM=xterm-256color, UTF-8): time from
start to the welcome text on the terminal, bytes written for one typed digit, idle CPU on
the menu, the loan entry screen and a table prompt, and peak resident memory.

    scripts/measure_terminal.py BINARY [IDLE_SECONDS]

Run by scripts/measure; prints one line per figure."""
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import tempfile
import termios
import time

F2 = b"\x1bOQ"
ENTER = b"\r"
ESC = b"\x1b"
WELCOME = b"Welcome"
HZ = os.sysconf("SC_CLK_TCK")


class Program:
    def __init__(self, binary, cwd):
        self.start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(cwd)
            env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
            env.pop("NO_COLOR", None)
            env.pop("MORVALE_PRINTER", None)
            os.execve(binary, [binary], env)
        self.pid, self.fd = pid, fd
        self.output = bytearray()

    def read(self, timeout):
        """Reads what arrives within timeout seconds; returns the bytes."""
        got = bytearray()
        end = time.perf_counter() + timeout
        while True:
            left = end - time.perf_counter()
            if left <= 0:
                break
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        self.output += got
        return bytes(got)

    def until_quiet(self, quiet=0.4, limit=10.0):
        """Reads until nothing has arrived for `quiet` seconds."""
        got = bytearray()
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            chunk = self.read(quiet)
            if not chunk:
                break
            got += chunk
        return bytes(got)

    def wait_for(self, text, limit=10.0):
        """Seconds from the start until `text` was on the terminal."""
        end = time.perf_counter() + limit
        while text not in self.output and time.perf_counter() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    break
                self.output += chunk
        if text not in self.output:
            raise RuntimeError("never showed %r" % text)
        return time.perf_counter() - self.start

    def send(self, keys, quiet=0.4):
        for k in keys:
            os.write(self.fd, k)
            self.until_quiet(quiet)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / HZ

    def peak_rss_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def idle(self, seconds):
        before = self.cpu_seconds()
        written = len(self.until_quiet(quiet=seconds + 1, limit=seconds))
        return (self.cpu_seconds() - before) / seconds * 100, written

    def finish(self):
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)


def main():
    binary = os.path.abspath(sys.argv[1])
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    with tempfile.TemporaryDirectory() as cwd:
        starts = []
        for _ in range(20):
            p = Program(binary, cwd)
            starts.append(p.wait_for(WELCOME) * 1000)
            os.kill(p.pid, 15)
            p.until_quiet(0.2)
            p.finish()
        print("start to welcome text: median %.1f ms, max %.1f ms (20 starts)"
              % (statistics.median(starts), max(starts)))

        p = Program(binary, cwd)
        p.wait_for(WELCOME)
        p.until_quiet()
        p.send([b"x"])
        cpu, out = p.idle(idle_seconds)
        print("idle on the main menu: %.2f%% of one core over %.0f s, %d bytes written"
              % (cpu, idle_seconds, out))
        p.send([b"1"], quiet=1.0)
        cpu, out = p.idle(idle_seconds)
        print("idle on the loan entry screen: %.2f%% of one core over %.0f s, %d bytes written"
              % (cpu, idle_seconds, out))
        os.write(p.fd, b"5")
        digit = p.until_quiet(0.5)
        print("bytes written for one typed digit: %d (%r)" % (len(digit), digit))
        p.send([b"\x7f", ENTER, b"100000" + ENTER, b"10.5" + ENTER, b"30", ENTER, b"1", ENTER,
                b"01", b"92", b"N", b"100" + ENTER, F2], quiet=0.6)
        if b"Press ENTER to continue" not in p.output[-20000:]:
            print("warning: the table prompt was not seen", file=sys.stderr)
        cpu, out = p.idle(idle_seconds)
        print("idle at a table prompt: %.2f%% of one core over %.0f s, %d bytes written"
              % (cpu, idle_seconds, out))
        rss = p.peak_rss_kib()
        p.send([ESC], quiet=0.6)
        os.write(p.fd, ESC)
        p.until_quiet(0.5)
        status = p.finish()
        print("peak resident memory after a table: %.1f MB (VmHWM %d KiB); exit status %d"
              % (rss / 1024, rss, status))


if __name__ == "__main__":
    main()
