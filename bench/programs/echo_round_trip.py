import socket

# A client and a server in one program, each answering the other's line over loopback.
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen()
client = socket.create_connection(listener.getsockname())
server, _ = listener.accept()
server_file = server.makefile("rb")
client_file = client.makefile("rb")
for _ in range(5000):
    client.sendall(b"ping\n")
    server.sendall(server_file.readline())
    client_file.readline()
print("done")
