"""The demonstration data of `test_service.py --demo`: one project, image sets
with page images generated now (small grey-scale PNG pictures of ruled
register pages with pen strokes, made with the standard library), and one
user with a password (and a sign-in form code) made now. The keying service answers from them instead
of its canned test data; the pictures are written to a temporary folder that
is removed when the service stops."""
import base64
import math
import os
import random
import secrets
import shutil
import struct
import tempfile
import zlib

from standin.services.keying import KeyingService

DEMO_USER = "demo"
PROJECT_ID = "P100"
PROJECT_NAME = "Parish registers (demonstration)"
SETS = ((4711, "Parish 4711", 3), (4712, "Parish 4712", 2))
PAGE_WIDTH, PAGE_HEIGHT = 360, 480


def png(width, height, rows):
    """An 8-bit grey-scale PNG of `rows` (one bytes object per row)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def register_page(seed):
    """A ruled register page: paper, column rules, row lines and pen strokes."""
    rng = random.Random(seed)
    pixels = [bytearray([236 + rng.randrange(8) for _ in range(PAGE_WIDTH)]) for _ in range(PAGE_HEIGHT)]
    columns = (20, 90, 200, 280, 340)
    for y in range(40, PAGE_HEIGHT - 20, 24):
        for x in range(20, 341):
            pixels[y][x] = 150
    for x in columns:
        for y in range(40, PAGE_HEIGHT - 20):
            pixels[y][x] = 120
    # Pen strokes: a wavy line of ink in most cells.
    for row_top in range(40, PAGE_HEIGHT - 44, 24):
        for left, right in zip(columns, columns[1:]):
            if rng.random() < 0.2:
                continue
            end = rng.randrange(left + 15, right - 4)
            phase, baseline = rng.random() * 6.3, row_top + 14
            for x in range(left + 5, end):
                y = int(baseline + 4 * math.sin(phase + x / 3.0))
                for dy in (0, 1):
                    pixels[y + dy][x] = 40
    return png(PAGE_WIDTH, PAGE_HEIGHT, [bytes(row) for row in pixels])


class DemoData:
    def __init__(self):
        self.password = secrets.token_urlsafe(9)
        # The code the sign-in form hands the demo user, exchanged for the password as token.
        self.code = secrets.token_urlsafe(12)
        self.folder = tempfile.mkdtemp(prefix="quorvik-demo-")
        self.sets = []
        for batch_id, name, pages in SETS:
            folder = os.path.join(self.folder, str(batch_id))
            os.mkdir(folder)
            names = []
            for page in range(1, pages + 1):
                file_name = "%04d.png" % page
                with open(os.path.join(folder, file_name), "wb") as picture:
                    picture.write(register_page(batch_id * 100 + page))
                names.append(file_name)
            self.sets.append({"batchID": batch_id, "batchName": name, "pages": names})

    def summary(self):
        return {"user": DEMO_USER, "password": self.password, "projectID": PROJECT_ID, "projectName": PROJECT_NAME,
                "sets": self.sets, "images": self.folder}

    def apply(self, server):
        """Makes the server's keying service answer from this data and accept only the demo user."""
        server.accounts.set({DEMO_USER: self.password})
        server.accounts.set_codes({self.code: DEMO_USER})
        for service in server.services:
            if isinstance(service, KeyingService):
                service.canned = self._keying_replies()

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def _keying_replies(self):
        first = self.sets[0]
        fields = ("<batchID>%d</batchID><batchName>%s</batchName><keyer>Keyer</keyer><status>Ready</status>"
                  "<expirationDate>2030-01-31T12:00:00Z</expirationDate><projectID>%s</projectID>"
                  "<projectName>%s</projectName><documentCount>%d</documentCount><imagePath>images/%d</imagePath>"
                  % (first["batchID"], first["batchName"], PROJECT_ID, PROJECT_NAME, len(first["pages"]),
                     first["batchID"]))
        project = ("<ProjectRecord><projectID>%s</projectID><projName>%s</projName>"
                   "<projDescription>Baptisms, generated pages</projDescription><documentLanguage>en</documentLanguage>"
                   "<numberOfBatchesToKey>%d</numberOfBatchesToKey><numberOfBatchesToArbitrate>0"
                   "</numberOfBatchesToArbitrate><numberOfBatchesToReview>0</numberOfBatchesToReview>"
                   "<percentComplete>0</percentComplete><difficulty>1</difficulty><locationCodes>US</locationCodes>"
                   "</ProjectRecord>" % (PROJECT_ID, PROJECT_NAME, len(self.sets)))
        with open(os.path.join(self.folder, str(first["batchID"]), first["pages"][0]), "rb") as picture:
            first_page = base64.b64encode(picture.read()).decode("ascii")
        replies = dict(KeyingService.canned)
        replies.update({
            "GetBatch": "<GetBatchResult>%s</GetBatchResult><errorCode>0</errorCode>" % fields,
            "GetSpecificBatch": "<GetSpecificBatchResult>%s</GetSpecificBatchResult><errorCode>0</errorCode>" % fields,
            "GetAvailableProjects": "<GetAvailableProjectsResult>%s</GetAvailableProjectsResult><errCode>0</errCode>"
                                    % project,
            "GetImageFileList": "<GetImageFileListResult>%s</GetImageFileListResult><errCode>0</errCode>"
                                % "".join("<string>%s</string>" % name for name in first["pages"]),
            "DownloadDataFile": "<DownloadDataFileResult>%s</DownloadDataFileResult><errCode>0</errCode>" % first_page,
        })
        return replies
