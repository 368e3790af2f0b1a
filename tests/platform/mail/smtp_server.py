#!/usr/bin/env python3
"""A real SMTP server on the loopback address for the mail tests.

Prints "READY <port>" once it listens, then serves until its standard input closes. Every
accepted mail is parsed with Python's own email package and written to the folder as
<n>.json (envelope, decoded headers, whether the session ran under TLS, the attachments'
names and the files they were saved to) beside <n>.eml, the raw message.
"""
import argparse
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import subprocess
import sys

from aiosmtpd.controller import Controller


class Saver:
    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = refuse
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse:
            return self.refuse
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        attachments = []
        body = ""
        for n, part in enumerate(message.walk()):
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                saved = "%s.part%d" % (base, n)
                with open(saved, "wb") as f:
                    f.write(part.get_payload(decode=True))
                attachments.append({"filename": part.get_filename(), "saved": saved})
            elif part.get_content_type() == "text/plain":
                body = part.get_content()
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "body": body,
            "tls": session.ssl is not None,
            "attachments": attachments,
        }
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 Message accepted for delivery"


def make_certificate(folder):
    cert = os.path.join(folder, "server-cert.pem")
    key = os.path.join(folder, "server-key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
         "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--refuse-rcpt", default="")
    parser.add_argument("--starttls", action="store_true",
                        help="offer STARTTLS and require it; the certificate goes to the folder")
    args = parser.parse_args()
    # Refused handshakes are what some tests are about; their tracebacks are no news.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    kwargs = {}
    if args.starttls:
        cert, key = make_certificate(args.folder)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        kwargs = {"tls_context": context, "require_starttls": True}

    controller = Controller(Saver(args.folder, args.refuse_rcpt), hostname="127.0.0.1",
                            port=free_port(), **kwargs)
    controller.start()
    print("READY %d" % controller.port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
