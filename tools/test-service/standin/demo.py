"""The demonstration data of `test_service.py --demo`: one project with a
readable configuration (a baptism register: parish and year, then records of
surname, given names and age) and two dictionaries (parishes, surnames), two
keying sets and a review set whose keyer A's file holds plausible values (the
project announces it as a set to arbitrate, so that the download lists show
their mark of such projects), page
images generated now (small grey-scale PNG pictures of ruled register pages
with pen strokes, made with the standard library), review feedback on sets
of the project keyed earlier, and one user with a password (and a sign-in
form code) made now. The keying service answers the download from this data
(through the download road, by the kind of set asked for) and the JSON API
lists its feedback; the pictures are also written to a temporary folder,
removed when the service stops. The service also serves the demonstration's
news page and names an address for each help link the program opens."""
import base64
import math
import os
import random
import secrets
import shutil
import struct
import tempfile
import zlib

from xml.sax.saxutils import quoteattr

from standin.services.news_page import NEWS_PATH

DEMO_USER = "demo"
PROJECT_ID = "P100"
PROJECT_NAME = "Parish registers (demonstration)"
# (id, name, keyer, pages); the review set's keyer A's file is made from REVIEW_VALUES.
SETS = ((4711, "Parish 4711", "Keyer", 3), (4712, "Parish 4712", "Keyer", 2), (4713, "Parish 4713", "Reviewer", 2),
        (4714, "Parish 4714", "Keyer", 2))

PARISHES = ("Lindholm", "Vallby", "Norrby", "Ekeby", "Solberga", "Hammar", "Berga", "Sunne")
SURNAMES = ("Andersson", "Berg", "Dahl", "Ek", "Eriksson", "Holm", "Johansson", "Karlsson", "Larsson", "Lind",
            "Lund", "Nilsson", "Nyberg", "Olsson", "Persson", "Sandberg", "Strand", "Svensson", "Wall")
GIVEN_NAMES = ("Anna", "Brita", "Carl", "Erik", "Johan", "Karin", "Lars", "Maria", "Nils", "Per", "Sara")

# The form: the header's label and value columns and its lines, then the
# record columns, each (oid, order, header text, data name, rules, pick list,
# rectangle on the page). A pick list is (dictionary, drop-down list); the
# rectangles (x, y, width, height in page pixels) are where register_page
# writes each field, the records' of the first record of the first section,
# each next record RECORD_PITCH lower.
HEADER_LINES = ((5, 0, "Parish", "Parish", ("dictionary",), ("Parishes", True), (16, 10, 170, 28)),
                (6, 1, "Year", "Year", ("integer",), None, (196, 10, 100, 28)))
RECORD_COLUMNS = ((10, 0, "Surname", "Surname", ("name",), ("Surnames", False), (20, 40, 120, 24)),
                  (11, 1, "Given names", "Given", (), None, (140, 40, 120, 24)),
                  (12, 2, "Age", "Age", ("integer",), None, (260, 40, 80, 24)))
RECORD_PITCH = 24
# The form's sections lie side by side: a page holds two tables of records
# under its one header, the left one the first section's; the keyer adds a
# section (Records > Add Section, Ctrl+Alt+N) for the right one. A later
# section's records lie one section width to the right of the section before,
# the width that all of a section's fields take together, header included.
SECTIONS = 2
_FIELD_RECTANGLES = [line[-1] for line in HEADER_LINES + RECORD_COLUMNS]
SECTION_WIDTH = (max(x + width for x, _, width, _ in _FIELD_RECTANGLES)
                 - min(x for x, *_ in _FIELD_RECTANGLES))
PAGE_WIDTH = RECORD_COLUMNS[-1][-1][0] + RECORD_COLUMNS[-1][-1][2] + (SECTIONS - 1) * SECTION_WIDTH + 20
PAGE_HEIGHT = 480
# Keyer A's values of the review set: per page the parish, the year and records of (surname, given, age).
REVIEW_VALUES = (("Norrby", "1861", (("Holm", "Karin", "34"), ("Holm", "Nils", "0"))),
                 ("Norrby", "1861", (("Strand", "Per", "41"), ("Strand", "Maria", "2"), ("Lind", "Anna", "19"))))

FEEDBACKS = [
    {"projectName": PROJECT_NAME, "imageSetName": "Parish 4702", "imageCount": 3, "difficulty": 1,
     "language": "en", "keyerBatchInstanceId": 4702, "submitDate": "2026-11-30T18:05:00Z",
     "reviewerBatchInstanceId": 9702, "reviewDate": "2026-12-02T09:40:00Z",
     "reviewerNote": "Careful work. Ages of infants are keyed as 0."},
    {"projectName": PROJECT_NAME, "imageSetName": "Parish 4705", "imageCount": 2, "difficulty": 1,
     "language": "en", "keyerBatchInstanceId": 4705, "submitDate": "2026-12-06T20:15:00Z",
     "reviewerBatchInstanceId": 9705, "reviewDate": "2026-12-08T11:00:00Z",
     "reviewerNote": "Two surnames corrected on page 2."},
]


def _rules(oid, rules, picklist, rectangle):
    text = ""
    if picklist:
        text += ('<Property name="picklist"><Value name="dictionary" value="%s"/>'
                 '<Value name="dropdownlist" value="%s"/></Property>' % (picklist[0], str(picklist[1]).lower()))
    if rules:
        text += '<Property name="validation">%s</Property>' % "".join(
            '<Value name="rule%d" value="%s"/>' % (number, rule) for number, rule in enumerate(rules, 1))
    if "dictionary" in rules:
        text += '<Property name="dictionary"><Value name="dictionary" value="Parishes"/></Property>'
    if "name" in rules:
        text += '<Property name="name"><Value name="dictionary" value="Surnames"/></Property>'
    text += '<RectangleSize x="%d" y="%d" width="%d" height="%d"/>' % rectangle
    return text


def configuration():
    """The project's configuration file."""
    rows = ['<ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>',
            '<ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>']
    rows += ['<ConfigRow oid="%d" configRowId="%d" order="%d" type="line" headerText="%s" dataPropertyName="%s">%s'
             '</ConfigRow>' % (oid, 100 + oid, order, text, name, _rules(oid, *details))
             for oid, order, text, name, *details in HEADER_LINES]
    columns = ['<ConfigRow oid="%d" configRowId="%d" order="%d" type="column" headerText="%s" dataPropertyName="%s">'
               '%s</ConfigRow>' % (oid, 100 + oid, order, text, name, _rules(oid, *details))
               for oid, order, text, name, *details in RECORD_COLUMNS]
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">\n'
            '  <Batch defaultDocumentType="Baptism"/>\n'
            # Not a simple form: its fields have places on the page, which the
            # highlight shows. The form is the page: the rectangles need no
            # moving to fit it.
            '  <DocumentType documentTypeId="1" name="Baptism" isSimpleForm="false">\n'
            '    <ReferencePoints refImageWidth="%d" refImageHeight="%d"/>\n'
            '    <SectionDefinition pages="1" columns="1" recordIncrement="%d" orientation="Horizontal"/>\n'
            '    <ConfigTable configTableId="10" type="single" name="Header">\n      %s\n    </ConfigTable>\n'
            '    <ConfigTable configTableId="11" type="table" name="Records">\n      %s\n    </ConfigTable>\n'
            '  </DocumentType>\n'
            '  <DocumentType documentTypeId="2" name="None"/>\n'
            '  <ProjectInfo projectID=%s projectName=%s/>\n'
            '</ProjectConfiguration>\n' % (PAGE_WIDTH, PAGE_HEIGHT, RECORD_PITCH, "\n      ".join(rows), "\n      ".join(columns), quoteattr(PROJECT_ID),
                                          quoteattr(PROJECT_NAME)))


def dictionary(words):
    """A dictionary file of `words`, version 1."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Dictionary version="1">%s</Dictionary>\n'
            % "".join("<w>%s</w>" % word for word in words))


def keyed_batch_file(batch_id, name, pages, values):
    """A batch file as a keyer sends it: one complete "Baptism" document per
    page with its header values and records (`values`, as REVIEW_VALUES)."""
    ids = {"column": 0, "table": 0, "line": 0, "field": 0}

    def next_id(kind):
        ids[kind] += 1
        return ids[kind]

    def field(line_id, column, value, data_name=None):
        named = " dataPropertyName=%s" % quoteattr(data_name) if data_name else ""
        return ('<Field fieldId="%d" lineId="%d" refExpectedColumnId="%d" refKeyerId="0"%s value=%s '
                'markedState="NONE" overrideValidation="false"/>' % (next_id("field"), line_id, column, named,
                                                                     quoteattr(value)))

    def column(table_id, oid, order, text, data_name):
        column_id = next_id("column")
        return column_id, ('<ExpectedColumn oid="%d" tableId="%d" refConfigColumnId="%d" columnOrder="%d" '
                           'headerText=%s dataPropertyName=%s/>' % (column_id, table_id, oid, order,
                                                                     quoteattr(text), quoteattr(data_name)))

    documents = []
    for number, (page, (parish, year, records)) in enumerate(zip(pages, values), 1):
        header_id = next_id("table")
        label, label_xml = column(header_id, 0, 0, "Field Name", "FieldName")
        value, value_xml = column(header_id, 1, 1, "Value", "Value")
        lines = []
        for (oid, order, text, data_name, *_), keyed in zip(HEADER_LINES, (parish, year)):
            line_id = next_id("line")
            lines.append('<Line lineId="%d" tableId="%d" lineOrder="%d" inserted="false">%s%s</Line>' % (
                line_id, header_id, order, field(line_id, label, data_name, data_name), field(line_id, value, keyed)))
        header = ('<Table tableId="%d" documentTypeId="%d" type="single" section="0">%s%s%s</Table>'
                  % (header_id, number, label_xml, value_xml, "".join(lines)))
        table_id = next_id("table")
        columns = [column(table_id, oid, order, text, data_name) for oid, order, text, data_name, *_ in RECORD_COLUMNS]
        rows = []
        for order, record in enumerate(records):
            line_id = next_id("line")
            rows.append('<Line lineId="%d" tableId="%d" lineOrder="%d" inserted="true">%s</Line>' % (
                line_id, table_id, order, "".join(field(line_id, column_id, keyed)
                                                  for (column_id, _), keyed in zip(columns, record))))
        table = ('<Table tableId="%d" documentTypeId="%d" type="table" section="0">%s%s</Table>'
                 % (table_id, number, "".join(xml for _, xml in columns), "".join(rows)))
        documents.append(
            '<Document documentId="%d" batchId="%d" imageName=%s currentType="Baptism" complete="true" '
            'imageQuality="OK"><DocumentType documentTypeId="%d" documentId="%d" name="Baptism" '
            'previouslyLoaded="true">%s%s</DocumentType></Document>'
            % (number, batch_id, quoteattr(page), number, number, header, table))
    return ('<?xml version="1.0" encoding="utf-8" standalone="yes"?>\n'
            '<BatchData xmlns="http://localhost/OstrelWebService/BatchData">'
            '<Batch batchId="%d" name=%s status="" task="" batchClass="External">'
            '<Keyer oid="0" batchId="%d" userid="" username=""/>%s</Batch></BatchData>'
            % (batch_id, quoteattr(name), batch_id, "".join(documents)))


def png(width, height, rows):
    """An 8-bit grey-scale PNG of `rows` (one bytes object per row)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")


def register_page(seed):
    """A register page: paper, the header's parish and year written above
    ruled tables side by side, one for each section, and in each table one
    record a row, with pen strokes where the form's rectangles say the fields
    are."""
    rng = random.Random(seed)
    # Paper: grey levels 236 to 243, drawn a row at a time (a pixel at a time
    # would make the service seconds slower to start).
    paper = bytes(236 + (value & 7) for value in range(256))
    pixels = [bytearray(rng.randbytes(PAGE_WIDTH).translate(paper)) for _ in range(PAGE_HEIGHT)]
    top = RECORD_COLUMNS[0][-1][1]
    left = RECORD_COLUMNS[0][-1][0]
    right = RECORD_COLUMNS[-1][-1][0] + RECORD_COLUMNS[-1][-1][2]
    bottom = PAGE_HEIGHT - 20
    shifts = [section * SECTION_WIDTH for section in range(SECTIONS)]
    for shift in shifts:
        for y in range(top, bottom + 1, RECORD_PITCH):
            for x in range(left + shift, right + shift + 1):
                pixels[y][x] = 150
        for x in [column[-1][0] for column in RECORD_COLUMNS] + [right]:
            for y in range(top, bottom):
                pixels[y][x + shift] = 120

    def stroke(x, y, width, height):
        # A wavy line of ink across most of the box, on its lower half.
        end = rng.randrange(x + width // 2, x + width - 4)
        phase, baseline = rng.random() * 6.3, y + height // 2 + 2
        for px in range(x + 5, end):
            py = int(baseline + 4 * math.sin(phase + px / 3.0))
            for dy in (0, 1):
                pixels[py + dy][px] = 40

    for *_, rectangle in HEADER_LINES:
        stroke(*rectangle)
    for shift in shifts:
        for row_top in range(top, bottom - RECORD_PITCH, RECORD_PITCH):
            for *_, (x, _, width, height) in RECORD_COLUMNS:
                if rng.random() < 0.2:
                    continue
                stroke(x + shift, row_top, width, height)
    return png(PAGE_WIDTH, PAGE_HEIGHT, [bytes(row) for row in pixels])


# The help links the program opens by name (Help menu, handwriting help,
# votes, the project's page), each on the programme's web site, so that the
# demonstration's Help menu names real addresses.
HELP_LINK_ADDRESSES = (("LinkOnlineHelp", "https://www.quorvik.org/help"),
                       ("LinkOnlineGuidelines", "https://www.quorvik.org/help/keying-standards"),
                       ("LinkOnlineTutorial", "https://www.quorvik.org/help/tutorial"),
                       ("LinkGettingStartedGuide", "https://www.quorvik.org/help/getting-started"),
                       ("LinkProvideFeedback", "mailto:support@quorvik.org"),
                       ("LinkHandwritingHelp", "https://www.quorvik.org/help/handwriting"),
                       ("LinkVotingHelp", "https://www.quorvik.org/help/votes"),
                       ("WikiURLLive", "https://www.quorvik.org/projects/"))
HELP_LINKS = "<GetQuorvikLinkURLsResult>%s</GetQuorvikLinkURLsResult>" % "".join(
    "<linkURLInfo><linkName>%s</linkName><lastUpdate>2026-12-01T08:00:00Z</lastUpdate>"
    "<linkURLEnglish>%s</linkURLEnglish></linkURLInfo>" % link for link in HELP_LINK_ADDRESSES)


class DemoData:
    def __init__(self):
        self.password = secrets.token_urlsafe(9)
        # The code the sign-in form hands the demo user, exchanged for the password as token.
        self.code = secrets.token_urlsafe(12)
        self.folder = tempfile.mkdtemp(prefix="quorvik-demo-")
        self.sets = []
        self._pictures = {}
        for batch_id, name, keyer, pages in SETS:
            folder = os.path.join(self.folder, str(batch_id))
            os.mkdir(folder)
            names = []
            for page in range(1, pages + 1):
                file_name = "%04d.png" % page
                picture = register_page(batch_id * 100 + page)
                with open(os.path.join(folder, file_name), "wb") as out:
                    out.write(picture)
                self._pictures[(batch_id, file_name)] = picture
                names.append(file_name)
            self.sets.append({"batchID": batch_id, "batchName": name, "keyer": keyer, "pages": names})

    def summary(self):
        return {"user": DEMO_USER, "password": self.password, "projectID": PROJECT_ID, "projectName": PROJECT_NAME,
                "newsPath": NEWS_PATH,
                "sets": self.sets, "images": self.folder}

    def road(self):
        """The download road's description (see DownloadRoad) of this data."""
        batches = []
        for demo_set in self.sets:
            batch = dict(demo_set, status="Ready", pictures={
                name: self._pictures[(demo_set["batchID"], name)] for name in demo_set["pages"]})
            if demo_set["keyer"] != "Keyer":
                batch["batchA"] = keyed_batch_file(demo_set["batchID"], demo_set["batchName"], demo_set["pages"],
                                                   REVIEW_VALUES)
            batches.append(batch)
        return {"projectID": PROJECT_ID, "projectName": PROJECT_NAME, "configVersion": "1", "byOperation": True,
                "configFiles": [{"name": PROJECT_ID + "_config.xml", "text": configuration()}],
                "batches": batches,
                "dictionaries": {"Parishes": {"version": "1", "text": dictionary(PARISHES)},
                                 "Surnames": {"version": "1", "text": dictionary(SURNAMES + GIVEN_NAMES)}}}

    def apply(self, server):
        """Makes the server answer from this data and accept only the demo user."""
        from standin.services.download_road import DownloadRoad
        from standin.services.json_api import JsonApiService
        from standin.services.keying import KeyingService
        server.accounts.set({DEMO_USER: self.password})
        server.accounts.set_codes({self.code: DEMO_USER})
        from standin.services.news_page import NewsPageService
        from standin.services.statistics import StatisticsService
        if not any(isinstance(service, NewsPageService) for service in server.services):
            server.services.append(NewsPageService())
        for service in server.services:
            if isinstance(service, StatisticsService):
                service.canned = dict(service.canned, GetQuorvikLinkURLs=HELP_LINKS)
            if isinstance(service, KeyingService):
                service.canned = self._keying_replies()
                service.base_road = DownloadRoad(self.road())
                service.road = service.base_road
            if isinstance(service, JsonApiService):
                service.canned_feedbacks = [dict(feedback) for feedback in FEEDBACKS]

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def _keying_replies(self):
        from standin.services.keying import KeyingService
        keying = sum(1 for demo_set in self.sets if demo_set["keyer"] == "Keyer")
        # The sets of the reviewing tab, announced as sets to arbitrate: the
        # lists mark the project so, and the count stays that of the sets.
        to_arbitrate = len(self.sets) - keying
        project = ("<ProjectRecord><projectID>%s</projectID><projName>%s</projName>"
                   "<projDescription>Baptisms 1850-1870, generated pages</projDescription>"
                   "<documentLanguage>EN</documentLanguage><numberOfBatchesToKey>%d</numberOfBatchesToKey>"
                   "<numberOfBatchesToArbitrate>%d</numberOfBatchesToArbitrate>"
                   "<numberOfBatchesToReview>0</numberOfBatchesToReview><percentComplete>0</percentComplete>"
                   "<difficulty>1</difficulty><locationCodes>USA</locationCodes></ProjectRecord>"
                   % (PROJECT_ID, PROJECT_NAME, keying, to_arbitrate))
        first = self.sets[0]
        fields = ("<batchID>%d</batchID><batchName>%s</batchName><keyer>Keyer</keyer><status>Ready</status>"
                  "<expirationDate>2030-01-31T12:00:00Z</expirationDate><projectID>%s</projectID>"
                  "<projectName>%s</projectName><documentCount>%d</documentCount><imagePath>images/%d</imagePath>"
                  % (first["batchID"], first["batchName"], PROJECT_ID, PROJECT_NAME, len(first["pages"]),
                     first["batchID"]))
        replies = dict(KeyingService.canned)
        replies.update({
            # The demo user may key and review.
            "GetUserRole": "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>",
            "GetSpecificBatch": "<GetSpecificBatchResult>%s</GetSpecificBatchResult><errorCode>0</errorCode>" % fields,
            "GetAvailableProjects": "<GetAvailableProjectsResult>%s</GetAvailableProjectsResult><errCode>0</errCode>"
                                    % project,
        })
        return replies
