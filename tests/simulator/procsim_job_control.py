#!/usr/bin/python3
"""procsim as the README starts it: `procsim --link PATH ... &` in an interactive
shell with job control, on a pseudo-terminal of its own, and the next command typed.

Each case starts procsim in the background, types more commands, and checks that
procsim was never stopped for reading the terminal, still answers on its link,
and that the way the case ends it (kill %1, kill -HUP %1, the terminal closed)
ends procsim with its link removed. In the foreground (fg) procsim reads its
console again; with --no-console it never does.

Usage: procsim_job_control.py PROCSIM
"""
import os
import pty
import select
import shutil
import signal
import sys
import tempfile
import termios
import time
import tty
import unittest

PROCSIM = None


class Shell:
    """An interactive bash on a pseudo-terminal; what it prints is kept."""

    def __init__(self, folder):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "TERM": "dumb",
               "PS1": "$ ", "LC_ALL": "C", "HISTFILE": "/dev/null"}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve("/bin/bash", ["bash", "--norc", "--noprofile", "-i"], env)
        self.output = ""

    def read(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk.decode(errors="replace")

    def type(self, line):
        os.write(self.fd, line.encode() + b"\n")

    def wait_for(self, text, seconds=10, since=0):
        """Whether the text shows in the output from `since` on within the time."""
        end = time.monotonic() + seconds
        while text not in self.output[since:] and time.monotonic() < end:
            self.read(0.1)
        return text in self.output[since:]

    def run(self, command, seconds=10):
        """Types the command and waits until it has ended; returns what it printed."""
        mark = "done-%d" % time.monotonic_ns()
        start = len(self.output)
        self.type(command + "; echo " + mark)
        # The echo of the typed line holds the mark too: wait for it on a line of its own.
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.read(0.1)
            text = self.output[start:].replace("\r", "")
            if ("\n" + mark + "\n") in text:
                return text
        raise AssertionError("no end of %r; the terminal shows:\n%s" % (command, self.output[start:]))

    def close(self):
        if self.pid is None:
            return
        try:
            os.close(self.fd)
        except OSError:
            pass
        for _ in range(50):
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                break
            time.sleep(0.1)
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        self.pid = None


def process_state(pid):
    """The state letter of /proc/PID/stat (T: stopped), or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return None


def in_the_foreground(pid, seconds=10):
    """Whether the process's group becomes its terminal's foreground group in time."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            with open("/proc/%d/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            return False
        if fields[2] == fields[5]:  # pgrp == tpgid
            return True
        time.sleep(0.05)
    return False


def gone(pid, seconds=5):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        state = process_state(pid)
        if state is None or state == "Z":
            return True
        time.sleep(0.05)
    return False


def answers_on(link):
    """True when procsim answers a request on its link: SET BAUDRATE at the
    power-on rate (frame 42, L, ~L, 01, payload, sum), answered with 7 bytes."""
    fd = os.open(link, os.O_RDWR | os.O_NOCTTY)
    try:
        tty.setraw(fd)
        attributes = termios.tcgetattr(fd)
        attributes[4] = attributes[5] = termios.B19200
        termios.tcsetattr(fd, termios.TCSANOW, attributes)
        os.write(fd, bytes([0x42, 3, 0xFC, 0x01, 0x0A, 3, 0x0D]))
        answer = b""
        end = time.monotonic() + 5
        while len(answer) < 7 and time.monotonic() < end:
            if select.select([fd], [], [], 0.1)[0]:
                answer += os.read(fd, 64)
        return len(answer) >= 7
    finally:
        os.close(fd)


class BackgroundProcsim(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="procsim-job-control-")
        self.link = os.path.join(self.folder, "veltrona-dev0")
        self.shell = Shell(self.folder)
        self.started = []
        self.assertTrue(self.shell.wait_for("$ "), self.shell.output)

    def tearDown(self):
        self.shell.close()
        for pid in self.started:
            if process_state(pid) not in (None, "Z"):
                os.kill(pid, signal.SIGKILL)
        shutil.rmtree(self.folder, ignore_errors=True)

    def start_in_background(self, *options):
        command = "%s --link %s --model KV20 --variant 250000 %s &" % (PROCSIM, self.link, " ".join(options))
        text = self.shell.run(command + " echo pid=$!")
        pid = int(text.split("pid=")[-1].split()[0])
        self.started.append(pid)
        end = time.monotonic() + 10
        while not os.path.lexists(self.link) and time.monotonic() < end:
            time.sleep(0.05)
        self.assertTrue(os.path.lexists(self.link), "procsim made no link:\n" + self.shell.output)
        return pid

    def type_the_next_commands(self, pid):
        """The README's next command and more: procsim must go on running."""
        for command in ("echo next command", "ls > /dev/null", "true"):
            self.shell.run(command)
            time.sleep(0.3)
            self.assertNotEqual(process_state(pid), "T", "procsim stopped:\n" + self.shell.output)
        jobs = self.shell.run("jobs")
        self.assertIn("Running", jobs)
        self.assertNotIn("Stopped", jobs)
        self.assertTrue(answers_on(self.link), "procsim does not answer on its link")

    # How the user ends the background procsim: a command typed in the shell, or
    # None for closing the terminal (the shell hangs up and passes SIGHUP on).
    ENDINGS = {"kill %1 (SIGTERM)": "kill %1; wait %1",
               "kill -HUP %1": "kill -HUP %1; wait %1",
               "the terminal closed": None}

    def test_each_ending_ends_it_and_removes_the_link(self):
        for name, command in self.ENDINGS.items():
            with self.subTest(name):
                if self.shell.pid is None:
                    self.shell = Shell(self.folder)
                    self.assertTrue(self.shell.wait_for("$ "), self.shell.output)
                pid = self.start_in_background()
                self.type_the_next_commands(pid)
                if command:
                    self.shell.run(command)
                else:
                    self.shell.close()
                self.assertTrue(gone(pid), "procsim still runs:\n" + self.shell.output)
                self.assertFalse(os.path.lexists(self.link), "the link is left behind")

    def test_in_the_foreground_it_reads_its_console_again(self):
        pid = self.start_in_background()
        self.type_the_next_commands(pid)
        start = len(self.shell.output)
        self.shell.type("fg %1")
        # Typed before the shell hands the terminal over, the line would go to the shell.
        self.assertTrue(in_the_foreground(pid), "fg did not bring procsim to the foreground:\n"
                        + self.shell.output[start:])
        # procsim looks at the terminal every 200 ms.
        time.sleep(0.5)
        # Only what comes after this line counts: the shell's earlier output (fg repeats
        # the job's command line, with a temporary folder's random name) may hold "ok".
        self.shell.read(0.2)
        answer = len(self.shell.output)
        self.shell.type("level 100")
        self.assertTrue(self.shell.wait_for("ok", 15, since=answer),
                        "no answer in the foreground:\n" + self.shell.output[start:])
        self.shell.type("quit")
        self.assertTrue(gone(pid), "procsim did not quit:\n" + self.shell.output[start:])
        self.assertFalse(os.path.lexists(self.link), "the link is left behind")

    def test_without_console_it_reads_nothing_even_in_the_foreground(self):
        pid = self.start_in_background("--no-console")
        self.type_the_next_commands(pid)
        start = len(self.shell.output)
        self.shell.type("fg %1")
        time.sleep(0.5)
        self.shell.type("quit")
        time.sleep(1)
        self.assertIsNotNone(process_state(pid), "procsim read 'quit' from the terminal")
        self.assertNotIn("ok", self.shell.output[start:].replace("quit", ""))
        os.write(self.shell.fd, b"\x03")  # Ctrl-C: SIGINT to the foreground job
        self.assertTrue(gone(pid), "procsim did not end on Ctrl-C:\n" + self.shell.output[start:])
        self.assertFalse(os.path.lexists(self.link), "the link is left behind")


if __name__ == "__main__":
    PROCSIM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
