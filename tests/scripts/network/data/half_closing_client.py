# Another program that sends its question, ends its side of the connection at once, and prints what it is answered.
import socket
import sys

connection = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
connection.sendall(sys.argv[2].encode() + b"\n")
connection.shutdown(socket.SHUT_WR)
print("sent", flush=True)
answer = b""
while chunk := connection.recv(1024):
    answer += chunk
print("[" + answer.decode() + "]", flush=True)
