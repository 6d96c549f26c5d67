#!/usr/bin/env python3
"""The real program on a pseudo-terminal of 80x25 (TERM=xterm-256color, UTF-8): time from
start to the welcome text on the terminal, the bytes of the first screen against the
welcome screen's own paint, bytes written for one typed digit, the writes of one screen
update, what an idle program costs on the menu, the loan entry screen, a table prompt and
the extra payment screen (CPU ticks and wakeups a second), and peak resident memory.

    scripts/measure_terminal.py BINARY [IDLE_SECONDS]

Run by scripts/measure; prints one line per figure. A wakeup is a context switch of the
program (voluntary and involuntary, /proc/PID/status); a write is one write system call
(/proc/PID/io syscw)."""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

F2 = b"\x1bOQ"
F3 = b"\x1bOR"
F4 = b"\x1bOS"
ENTER = b"\r"
ESC = b"\x1b"
WELCOME = b"Welcome"
TABLE_PROMPT = b"Press ENTER to continue"
HZ = os.sysconf("SC_CLK_TCK")


class Program:
    def __init__(self, binary, cwd, term="xterm-256color"):
        self.start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(cwd)
            env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8")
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

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def status_field(self, name):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
        return 0

    def wakeups(self):
        return (self.status_field("voluntary_ctxt_switches")
                + self.status_field("nonvoluntary_ctxt_switches"))

    def writes(self):
        with open("/proc/%d/io" % self.pid) as f:
            for line in f:
                if line.startswith("syscw:"):
                    return int(line.split()[1])
        return 0

    def idle(self, seconds):
        """CPU ticks, wakeups and bytes written while nothing is typed for `seconds`."""
        ticks, wakes = self.cpu_ticks(), self.wakeups()
        # One blocking select for the whole period, so the measuring side does not wake
        # the program (nothing is read unless the program writes).
        written = len(self.read(seconds))
        return self.cpu_ticks() - ticks, self.wakeups() - wakes, written

    def update(self, key, quiet=0.6):
        """Writes and bytes of the screen update one key causes."""
        before = self.writes()
        os.write(self.fd, key)
        out = self.until_quiet(quiet)
        return self.writes() - before, len(out)

    def finish(self, limit=5.0):
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            self.read(0.1)
        os.kill(self.pid, signal.SIGKILL)
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)


def report_idle(where, figures, seconds):
    ticks, wakes, written = figures
    print("idle %s: %d CPU ticks (%.2f%% of one core), %d wakeups (%.2f a second) over %.0f s, "
          "%d bytes written" % (where, ticks, ticks / HZ / seconds * 100, wakes, wakes / seconds,
                                seconds, written))


def main():
    binary = os.path.abspath(sys.argv[1])
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
    with tempfile.TemporaryDirectory() as cwd:
        starts = []
        for _ in range(20):
            p = Program(binary, cwd)
            starts.append(p.wait_for(WELCOME) * 1000)
            os.kill(p.pid, signal.SIGTERM)
            p.until_quiet(0.2)
            p.finish()
        print("start to welcome text: median %.1f ms, max %.1f ms (20 starts)"
              % (statistics.median(starts), max(starts)))

        for term in ("tmux-256color", "xterm-256color"):
            p = Program(binary, cwd, term)
            p.wait_for(WELCOME)
            p.until_quiet()
            first = bytes(p.output)
            first_writes = p.writes()
            # A resize makes the program paint the whole screen again on a cleared
            # terminal: that is the welcome screen's own paint.
            os.kill(p.pid, signal.SIGWINCH)
            own = p.until_quiet()
            print("first screen (%s): %d bytes in %d writes before the welcome screen settled; "
                  "the welcome screen's own paint %d bytes (%.2f times)"
                  % (term, len(first), first_writes, len(own), len(first) / max(len(own), 1)))
            if term != "xterm-256color":
                os.kill(p.pid, signal.SIGTERM)
                p.finish()
        p.send([b"x"])
        report_idle("on the main menu", p.idle(idle_seconds), idle_seconds)
        p.send([b"1"], quiet=1.0)
        report_idle("on the loan entry screen", p.idle(idle_seconds), idle_seconds)
        writes, size = p.update(b"5", quiet=0.5)
        print("one typed digit: %d bytes in %d writes" % (size, writes))
        p.send([b"\x7f", ENTER, b"100000" + ENTER, b"10.5" + ENTER, b"30", ENTER, b"1", ENTER,
                b"01", b"92", b"N", b"100" + ENTER, F2], quiet=0.6)
        if TABLE_PROMPT not in p.output[-20000:]:
            print("warning: the table prompt was not seen", file=sys.stderr)
        report_idle("at a table prompt", p.idle(idle_seconds), idle_seconds)
        writes, size = p.update(ENTER)
        print("one next-table-screen update (Enter at the table prompt): %d bytes in %d writes"
              % (size, writes))
        rss = p.status_field("VmHWM")
        # Back to the loan entry screen with its values, then the extra payment screen.
        p.send([b"1", b"07", F4], quiet=1.0)
        report_idle("on the extra payment screen", p.idle(idle_seconds), idle_seconds)
        # Leave: back to the loan entry screen, to the menu, out.
        p.send([F3, ESC, b"Y", ESC], quiet=0.6)
        status = p.finish()
        print("peak resident memory after a table: %.1f MB (VmHWM %d KiB); exit status %d"
              % (rss / 1024, rss, status))


if __name__ == "__main__":
    main()
