#!/usr/bin/env python3
"""A real SMTP server on the loopback address for the mail tests.

Prints "READY <port>" once it listens, then serves until its standard input closes. Every
accepted mail is parsed with Python's own email package and written to the folder as
<n>.json (envelope, decoded headers, whether the session ran under TLS, the attachments'
names and the files they were saved to) beside <n>.eml, the raw message.

With --hold-reply N the server holds back the N-th reply of every session (0 the greeting, 1 the
reply to EHLO, and so on) for --hold-seconds, printing "HOLDING N" when it starts to hold,
"RELEASED N" when the reply goes out and "HUNG UP" when the client ends the connection.
"""
import asyncio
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
from aiosmtpd.smtp import SMTP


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


class HoldingSMTP(SMTP):
    """Holds back one reply of the session; a reply of several lines counts once."""

    def __init__(self, *args, hold_reply, hold_seconds, **kwargs):
        super().__init__(*args, **kwargs)
        self.hold_reply = hold_reply  # None: the controller's own check whether it is up
        self.hold_seconds = hold_seconds
        self.replies = 0
        self.reply_started = False

    async def push(self, status):
        text = status if isinstance(status, str) else status.decode("ascii", "replace")
        if not self.reply_started:
            self.reply_started = True
            if self.hold_reply is not None and self.replies == self.hold_reply:
                print("HOLDING %d" % self.replies, flush=True)
                await asyncio.sleep(self.hold_seconds)
                print("RELEASED %d" % self.replies, flush=True)
        if len(text) < 4 or text[3] != "-":
            self.replies += 1
            self.reply_started = False
        await super().push(status)

    def eof_received(self):
        if self.hold_reply is not None and self.hold_reply >= 0:
            print("HUNG UP", flush=True)
        return super().eof_received()


class HoldingController(Controller):
    def __init__(self, *args, hold_reply, hold_seconds, **kwargs):
        super().__init__(*args, **kwargs)
        self.hold_reply = hold_reply
        self.hold_seconds = hold_seconds
        self.started = False

    def factory(self):
        return HoldingSMTP(self.handler, hold_reply=self.hold_reply if self.started else None,
                           hold_seconds=self.hold_seconds, **self.SMTP_kwargs)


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
    parser.add_argument("--hold-reply", type=int, default=-1)
    parser.add_argument("--hold-seconds", type=float, default=0)
    args = parser.parse_args()
    # Refused handshakes are what some tests are about; their tracebacks are no news.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    kwargs = {}
    if args.starttls:
        cert, key = make_certificate(args.folder)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        kwargs = {"tls_context": context, "require_starttls": True}

    controller = HoldingController(Saver(args.folder, args.refuse_rcpt), hostname="127.0.0.1",
                                   port=free_port(), hold_reply=args.hold_reply,
                                   hold_seconds=args.hold_seconds, **kwargs)
    controller.start()
    controller.started = True
    print("READY %d" % controller.port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
