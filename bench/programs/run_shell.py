import subprocess

for _ in range(500):
    subprocess.run("true", shell=True, stdout=subprocess.PIPE)
