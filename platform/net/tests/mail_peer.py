"""An SMTP server on loopback for the mail tests, and a reader of what it received.

  mail_peer.py starttls FOLDER   STARTTLS required before the login; AUTH required
  mail_peer.py tls FOLDER        TLS from the first byte; AUTH required
  mail_peer.py decode FILE       a received message as Python's email package reads it

The server makes a certificate authority of its own in FOLDER (ca.pem) and a certificate
for 127.0.0.1 signed by it, prints "PORT n" once it listens, keeps every message it
accepts as FOLDER/NNN.eml and stops when its standard input closes. It accepts the login
clinic / m4il-secret and refuses every recipient nobody@... with its own reply text.
"""
import email.utils
import os
import socket
import ssl
import subprocess
import sys
from email import policy
from email.parser import BytesParser


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)

    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Clinic Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    return context


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(mode, folder):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    context = make_certificates(folder)

    class Handler:
        count = 0

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.startswith("nobody@"):
                return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            with open(os.path.join(folder, "%03d.eml" % Handler.count), "wb") as out:
                out.write(envelope.original_content)
            return "250 2.0.0 Ok: queued as T%03d" % Handler.count

    def authenticator(server, session, envelope, mechanism, auth_data):
        return AuthResult(success=auth_data.login == b"clinic" and auth_data.password == b"m4il-secret")

    port = free_port()
    options = dict(hostname="127.0.0.1", port=port, authenticator=authenticator, auth_required=True)
    if mode == "starttls":
        controller = Controller(Handler(), tls_context=context, require_starttls=True, **options)
    else:
        # The whole connection is TLS, which this server's check for a login over TLS
        # does not see: that check is left to the connection.
        controller = Controller(Handler(), ssl_context=context, auth_require_tls=False, **options)
    controller.start()
    print("PORT", port, flush=True)
    sys.stdin.read()
    controller.stop()


def decode(path):
    with open(path, "rb") as f:
        raw = f.read()
    message = BytesParser(policy=policy.default).parse(open(path, "rb"))
    print("from:", message["From"].addresses[0].display_name, "|", message["From"].addresses[0].addr_spec)
    for address in message["To"].addresses:
        print("to:", address.display_name, "|", address.addr_spec)
    print("subject:", message["Subject"])
    print("dated:", email.utils.parsedate_to_datetime(message["Date"]) is not None)
    print("message-id:", message["Message-ID"])
    print("body:", repr(message.get_body(("plain",)).get_content()))
    print("escaped line feeds:", b"=0A" in raw)
    # The multipart type line, its boundary chosen by the mail library, is the library's own.
    lines = raw.split(b"\r\n")
    ours = [line for line in lines if not line.startswith(b"Content-Type: multipart/mixed; boundary=")]
    longest = max(ours, key=len)
    print("longest line:", len(longest), longest.decode("ascii", "replace"))
    print("any line within 998:", max(len(line) for line in lines) <= 998)
    for part in message.iter_attachments():
        print("attachment:", part.get_filename(), len(part.get_content()))


if __name__ == "__main__":
    if sys.argv[1] == "decode":
        decode(sys.argv[2])
    else:
        serve(sys.argv[1], sys.argv[2])
