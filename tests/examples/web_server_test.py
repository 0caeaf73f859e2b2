#!/usr/bin/python3
"""The example web server lists its files as text whatever their names, answers curl, refuses requests too long to hold, and holds 2,000 connections at once without
leaking descriptors or memory.

Usage: web_server_test.py NORVANE EXAMPLE
"""
import os
import resource
import selectors
import socket
import subprocess
import sys
import tempfile
import time

CLIENTS = 2000
# For each wait: what is waited for comes much sooner on a machine that is not busy with other work.
DEADLINE = 300
# The address sanitizer makes every accept and answer several times slower, and on a busy machine the whole crowd
# would then take minutes: a smaller one shows the same.
SANITIZED_CLIENTS = 500
# The crowd is held silent until every client is in. On a busy machine a refused handshake is retried by the kernel
# seconds later, so the server keeps a silent client far longer than its usual ten seconds.
SILENCE_KEPT = DEADLINE * 3
PORT_TRIES = 5


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start(program, example, folder, errors):
    """The server and its port. A port found free may be taken by another program before the server listens on it,
    as by a client of another test that the system gave it to: then the server is started on another."""
    for _ in range(PORT_TRIES):
        port = free_port()
        errors.seek(0)
        errors.truncate()
        server = subprocess.Popen([program, "-u", example, str(port), folder, str(SILENCE_KEPT)],
                                  stdout=subprocess.PIPE, stderr=errors, text=True)
        if server.stdout.readline().startswith("Serving"):
            return server, port
        server.stdout.close()
        server.wait()
        said = os.pread(errors.fileno(), 1 << 16, 0).decode(errors="replace")
        if "Cannot listen on port" not in said:
            sys.exit(f"the server did not start: {said}")
    sys.exit(f"the server found no free port in {PORT_TRIES} tries")


def sanitized(program):
    linked = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return "libasan" in linked or "libtsan" in linked


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def until(server, condition, what):
    deadline = time.monotonic() + DEADLINE
    while not condition():
        if server.poll() is not None:
            sys.exit(f"the server ended with {server.returncode} while waiting until {what}")
        if time.monotonic() > deadline:
            sys.exit(f"gave up waiting until {what}")
        time.sleep(0.02)


def crowd(port, path, expected, count):
    """Connects every client before any of them asks, then reads every answer."""
    selector = selectors.DefaultSelector()
    clients = []
    for _ in range(count):
        client = socket.socket()
        client.setblocking(False)
        client.connect_ex(("127.0.0.1", port))
        clients.append(client)
        selector.register(client, selectors.EVENT_WRITE)
    connected = 0
    deadline = time.monotonic() + DEADLINE
    while connected < count:
        if time.monotonic() > deadline:
            sys.exit(f"only {connected} clients connected")
        for key, _ in selector.select(timeout=1):
            error = key.fileobj.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR)
            if error:
                sys.exit(f"a client could not connect: {os.strerror(error)}")
            selector.unregister(key.fileobj)
            connected += 1
    held = yield
    request = f"GET {path} HTTP/1.0\r\nHost: localhost\r\n\r\n".encode()
    answers = {}
    for client in clients:
        client.setblocking(True)
        client.sendall(request)
        selector.register(client, selectors.EVENT_READ)
        answers[client] = b""
    while answers:
        if time.monotonic() > deadline:
            sys.exit(f"{len(answers)} answers did not come")
        for key, _ in selector.select(timeout=1):
            chunk = key.fileobj.recv(65536)
            if chunk:
                answers[key.fileobj] += chunk
                continue
            answer = answers.pop(key.fileobj)
            selector.unregister(key.fileobj)
            key.fileobj.close()
            if not answer.startswith(b"HTTP/1.0 200 OK") or not answer.endswith(expected):
                sys.exit(f"a wrong answer: {answer[:200]!r}")
    yield held


# What the server takes of one request before it refuses it, and how much a client may push at it meanwhile.
LONGEST_REQUEST_LINE = 8192
LONGEST_HEADER = 16384
ENDLESS_LINE = 64 << 20
# The kernel's buffers on both sides take this much before a closed server makes the client's sending fail.
BUFFERED_AT_MOST = 32 << 20


def answer_to(port, request):
    """The whole answer to a request that is sent at once."""
    with socket.create_connection(("127.0.0.1", port), timeout=DEADLINE) as client:
        client.sendall(request)
        answer = b""
        while chunk := client.recv(65536):
            answer += chunk
        return answer


def pushed_before_refusal(port):
    """How many bytes of a request line without end the server lets a client send before it lets go of it."""
    chunk = b"a" * (1 << 20)
    sent = 0
    with socket.create_connection(("127.0.0.1", port), timeout=DEADLINE) as client:
        try:
            client.sendall(b"GET /")
            while sent < ENDLESS_LINE:
                client.sendall(chunk)
                sent += len(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass
    return sent


def refuses_long_requests(server, port, idle):
    def headers(count):
        return b"".join(b"X-Filler-%d: %s\r\n" % (number, b"b" * 4000) for number in range(count))

    cases = [
        (b"GET /" + b"a" * (LONGEST_REQUEST_LINE + 100) + b" HTTP/1.0\r\n\r\n", b"HTTP/1.0 414 "),
        (b"GET /page.txt HTTP/1.0\r\n" + headers(LONGEST_HEADER // 4000 + 1) + b"\r\n", b"HTTP/1.0 431 "),
        (b"GET /page.txt HTTP/1.0\r\n" + headers(2) + b"\r\n", b"HTTP/1.0 200 OK"),
    ]
    for request, expected in cases:
        answer = answer_to(port, request)
        if not answer.startswith(expected):
            sys.exit(f"{len(request)} bytes of request had the answer {answer[:100]!r}")
    before = resident_kib(server.pid)
    sent = pushed_before_refusal(port)
    if sent >= BUFFERED_AT_MOST:
        sys.exit(f"the server took {sent >> 20} MiB of one request line")
    until(server, lambda: descriptors(server.pid) == idle, "the server lets the long requests go")
    grown = resident_kib(server.pid) - before
    if grown > BUFFERED_AT_MOST >> 10:
        sys.exit(f"the server grew by {grown} KiB for one request line")


def lists_files_as_text(server, port, idle):
    """The first page names each file as it is, and counts itself among the requests served."""
    answer = answer_to(port, b"GET / HTTP/1.0\r\n\r\n")
    for wanted in (b">&lt;i&gt;x &amp; &quot;y&quot;.txt</a>", b">page.txt</a>", b"Requests served: 1</p>"):
        if wanted not in answer:
            sys.exit(f"the listing has no {wanted!r}: {answer!r}")
    if b"<i>" in answer:
        sys.exit(f"a file name became markup: {answer!r}")
    until(server, lambda: descriptors(server.pid) == idle, "the server lets the listing's client go")


def main(program, example):
    clients = SANITIZED_CLIENTS if sanitized(program) else CLIENTS
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 8192), hard))
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryFile() as errors:
        body = b"served by the example\n"
        with open(os.path.join(folder, "page.txt"), "wb") as page:
            page.write(body)
        with open(os.path.join(folder, '<i>x & "y".txt'), "wb") as page:
            page.write(body)
        server, port = start(program, example, folder, errors)
        try:
            idle = descriptors(server.pid)
            lists_files_as_text(server, port, idle)
            fetched = subprocess.run(["curl", "-s", "-f", f"http://127.0.0.1:{port}/page.txt"], capture_output=True,
                                     timeout=DEADLINE)
            if fetched.stdout != body:
                sys.exit(f"curl got {fetched.stdout!r}")
            # The server closes curl's connection once the answer is out, which may be after curl has read it.
            until(server, lambda: descriptors(server.pid) == idle, "the server lets curl go")
            refuses_long_requests(server, port, idle)

            sizes = []
            for _ in range(3):
                rounds = crowd(port, "/page.txt", body, clients)
                next(rounds)
                until(server, lambda: descriptors(server.pid) >= idle + clients, "the server holds every client")
                rounds.send(True)
                until(server, lambda: descriptors(server.pid) == idle, "the server lets every client go")
                sizes.append(resident_kib(server.pid))
            # The first round grows the heap; later ones must not. Under the address sanitizer freed memory waits in a
            # quarantine before it is used again, so the size says nothing there; its leak check at exit stands in.
            if not sanitized(program) and sizes[2] - sizes[1] > 4096:
                sys.exit(f"the server grew from {sizes[1]} KiB to {sizes[2]} KiB")
        finally:
            server.kill()
            server.wait()
            sys.stderr.write(os.pread(errors.fileno(), 1 << 20, 0).decode(errors="replace"))
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(*sys.argv[1:])
