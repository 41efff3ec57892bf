"""The download road of the keying service: the answers a download of image
sets reads, made from a description the test gives with the control command
"road" (see DownloadRoad). While a road is set, the keying service answers
GetBatch, GetConfigVersion, GetConfigFilenameList,
DownloadFileFromConfigFolder, GetImageFileList, DownloadDataFile and
DownloadDictionary from it, looking at the request's parameters; every other
operation keeps its canned reply, and scripts still come first."""
import base64
import gzip
import os
import struct
import threading
import zlib

from standin.demo import png


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def parameters(element):
    """The request element's children, by local name, as texts."""
    return {_local(child.tag): (child.text or "") for child in list(element)} if element is not None else {}


def _escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def _result(operation, data):
    """The Result element of a bytes answer; none (the client reads "no data") for None."""
    if data is None:
        return "<errCode>1</errCode>"
    return "<%sResult>%s</%sResult><errCode>0</errCode>" % (operation, base64.b64encode(data).decode("ascii"),
                                                            operation)


def tiff(width, height, pixels):
    """An uncompressed 8-bit grey-scale little-endian TIFF of `pixels` (width * height bytes)."""
    entries = [(256, 3, 1, width), (257, 3, 1, height), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
               (273, 4, 1, 0), (277, 3, 1, 1), (278, 3, 1, height), (279, 4, 1, len(pixels))]
    directory_size = 2 + 12 * len(entries) + 4
    strip_offset = 8 + directory_size
    directory = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 273:
            value = strip_offset
        directory += struct.pack("<HHII", tag, kind, count, value) if kind == 4 else \
            struct.pack("<HHIHH", tag, kind, count, value, 0)
    return b"II*\x00" + struct.pack("<I", 8) + directory + struct.pack("<I", 0) + pixels


def _stored_png(width, height, rows):
    """An 8-bit grey-scale PNG whose pixels are stored, not compressed."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b"")


def page_image(name, seed, size):
    """A page picture for `name`: PNG or TIFF by its extension (anything else
    gets PNG bytes), small and ruled, or of random grey noise of about `size`
    bytes when a size is given."""
    if size:
        width = 1024
        height = max(1, size // width)
        noise = os.urandom(width * height)
        rows = [noise[row * width:(row + 1) * width] for row in range(height)]
    else:
        width, height = 48, 32
        rows = [bytes((200 if (y % 8 and x % 12) else 60) ^ (seed & 0x1F) for x in range(width))
                for y in range(height)]
    if name.lower().endswith((".tif", ".tiff")):
        return tiff(width, height, b"".join(rows))
    if size:  # noise does not compress: store it
        return _stored_png(width, height, rows)
    return png(width, height, rows)


def packed(text, form):
    """`text` as the service packs a file: a gzip member ("gzip"), one whose
    header names the file ("fname"), cut short ("truncated"), with a wrong
    checksum ("corrupt"), or not packed at all ("plain")."""
    data = text.encode("utf-8")
    if form == "plain":
        return data
    member = gzip.compress(data, mtime=0)
    if form == "fname":
        # FLG.FNAME, then the zero-terminated name after the fixed header.
        return member[:3] + bytes([member[3] | 0x08]) + member[4:10] + b"packed.xml\x00" + member[10:]
    if form == "truncated":
        return member[:len(member) // 2]
    if form == "corrupt":
        return member[:-8] + bytes(b ^ 0xFF for b in member[-8:-4]) + member[-4:]
    return member


_ZERO_MEMBERS = {}


def zero_member(mebibytes):
    """A gzip member of `mebibytes` MiB of zero bytes, made without deflating
    them all: after a full flush a deflate stream starts afresh, so one
    mebibyte's flushed block repeated is a valid stream of many (about 1 KB
    each). The CRC-32 is still counted over every byte. Kept once made."""
    if mebibytes not in _ZERO_MEMBERS:
        mib = bytes(1 << 20)
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        block = compressor.compress(mib) + compressor.flush(zlib.Z_FULL_FLUSH)
        crc = 0
        for _ in range(mebibytes):
            crc = zlib.crc32(mib, crc)
        header = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"
        # The last block: final, fixed codes, nothing but its end code.
        _ZERO_MEMBERS[mebibytes] = (header + block * mebibytes + b"\x03\x00"
                                    + struct.pack("<II", crc, (mebibytes << 20) & 0xFFFFFFFF))
    return _ZERO_MEMBERS[mebibytes]


def served(item):
    """What DownloadFileFromConfigFolder or DownloadDictionary sends for a
    described file: `zeroMebibytes` MiB of zeros as one gzip member, else its
    text packed in its form."""
    if "zeroMebibytes" in item:
        return zero_member(int(item["zeroMebibytes"]))
    return packed(item.get("text", ""), item.get("form", "gzip"))


class DownloadRoad:
    """What the download road serves. The description (all keys optional):

    projectID        the project (default "P100")
    projectName      its name in the sets' records (default "Parish registers")
    configVersion    GetConfigVersion's answer (default "3")
    configFiles      [{"name", "text", "form"}]: GetConfigFilenameList lists
                     the names in order; DownloadFileFromConfigFolder sends
                     the text packed in `form` (see `packed`; default gzip),
                     or with "zeroMebibytes" instead of a text a gzip member
                     of that many MiB of zeros (see `zero_member`); a name
                     without either is listed but sends nothing
    batches          GetBatch's answers in order, one a call: a set
                     {"batchID", "batchName", "keyer" (wire text, default
                     "Keyer"), "status", "documentCount", "pages": [names],
                     "pageBytes" (size of noise pages), "batchA" (text of
                     keyer A's file), "flaky": {name: failures before the
                     page is sent}, "batchAFailures", "pictures": {name:
                     bytes} (pages given whole, from Python only),
                     "expirationDate" (its wire text, default
                     2030-01-31T12:00:00Z), "projectID" (the project the
                     answer names, default the road's)}, or
                     {"errorCode": n} for an answer without a set (a set of
                     id 0; 2 is the daily quota); after the last one,
                     errorCode 1
    byOperation      when true, GetBatch hands out the next set of the kind
                     its batchOp asks for ("Key": keyer "Keyer", else the
                     others) instead of the next one of the list
    dictionaries     {name: {"version", "text", "form"}} (or "zeroMebibytes"
                     as for a configuration file): DownloadDictionary sends
                     nothing when the version asked for is the dictionary's
    """

    def __init__(self, description):
        self._lock = threading.Lock()
        self.project_id = description.get("projectID", "P100")
        self.project_name = description.get("projectName", "Parish registers")
        self.config_version = description.get("configVersion", "3")
        self.config_files = list(description.get("configFiles", []))
        self.batches = list(description.get("batches", []))
        self.dictionaries = dict(description.get("dictionaries", {}))
        self.by_operation = bool(description.get("byOperation", False))
        self._handed_out = set()
        self._next_batch = 0
        self._pages = {}
        self._failures = {}
        for batch in self.batches:
            if "batchID" not in batch:
                continue
            for name, count in batch.get("flaky", {}).items():
                self._failures[(batch["batchID"], name)] = count
            self._failures[(batch["batchID"], "batchA.xml")] = batch.get("batchAFailures", 0)
            pictures = batch.get("pictures", {})
            for number, name in enumerate(batch.get("pages", [])):
                self._pages.setdefault((batch["batchID"], name), pictures[name] if name in pictures else page_image(
                    name, batch["batchID"] + number, batch.get("pageBytes", 0)))

    def reply(self, operation, element):
        """The text inside the operation's response element; None for an operation the road does not serve."""
        handler = getattr(self, "_" + operation, None)
        return handler(parameters(element)) if handler else None

    def _batch(self, batch_id):
        for batch in self.batches:
            if str(batch.get("batchID")) == str(batch_id):
                return batch
        return None

    def _next(self, request):
        """The set GetBatch hands out now; {"errorCode": 1} when none is left."""
        with self._lock:
            if self.by_operation:
                keying = request.get("batchOp", "Key") == "Key"
                for index, batch in enumerate(self.batches):
                    if index not in self._handed_out and (batch.get("keyer", "Keyer") == "Keyer") == keying:
                        self._handed_out.add(index)
                        return batch
                return {"errorCode": 1}
            index = self._next_batch
            self._next_batch += 1
        return self.batches[index] if index < len(self.batches) else {"errorCode": 1}

    def _GetBatch(self, request):
        batch = self._next(request)
        # The service answers "no set" with a set of id 0 and its error code.
        batch_id = batch.get("batchID", 0)
        fields = ("<batchID>%d</batchID><batchName>%s</batchName><keyer>%s</keyer><status>%s</status>"
                  "<expirationDate>%s</expirationDate><projectID>%s</projectID>"
                  "<projectName>%s</projectName><documentCount>%d</documentCount>"
                  "<imagePath>images/%d</imagePath>"
                  % (batch_id, _escape(batch.get("batchName", "Set %d" % batch_id)), batch.get("keyer", "Keyer"),
                     batch.get("status", "Ready"), _escape(batch.get("expirationDate", "2030-01-31T12:00:00Z")),
                     _escape(batch.get("projectID", self.project_id)), _escape(self.project_name),
                     batch.get("documentCount", len(batch.get("pages", []))), batch_id))
        return "<GetBatchResult>%s</GetBatchResult><errorCode>%d</errorCode>" % (fields, batch.get("errorCode", 0))

    def _GetConfigVersion(self, _):
        return "<GetConfigVersionResult>%s</GetConfigVersionResult>" % _escape(self.config_version)

    def _GetConfigFilenameList(self, _):
        names = "".join("<string>%s</string>" % _escape(item["name"]) for item in self.config_files)
        return "<GetConfigFilenameListResult>%s</GetConfigFilenameListResult><errCode>0</errCode>" % names

    def _DownloadFileFromConfigFolder(self, request):
        for item in self.config_files:
            if item["name"] == request.get("filename") and ("text" in item or "zeroMebibytes" in item):
                return _result("DownloadFileFromConfigFolder", served(item))
        return _result("DownloadFileFromConfigFolder", None)

    def _GetImageFileList(self, request):
        batch = self._batch(request.get("batchID"))
        names = "".join("<string>%s</string>" % _escape(name) for name in (batch or {}).get("pages", []))
        return "<GetImageFileListResult>%s</GetImageFileListResult><errCode>0</errCode>" % names

    def _DownloadDataFile(self, request):
        batch_id, name = request.get("batchID"), request.get("fileName", "")
        batch = self._batch(batch_id)
        if batch is None:
            return _result("DownloadDataFile", None)
        key = (batch["batchID"], name)
        with self._lock:
            if self._failures.get(key, 0) > 0:
                self._failures[key] -= 1
                return _result("DownloadDataFile", None)
        if name == "batchA.xml":
            return _result("DownloadDataFile", batch["batchA"].encode("utf-8") if "batchA" in batch else None)
        if name not in batch.get("pages", []):
            return _result("DownloadDataFile", None)
        return _result("DownloadDataFile", self._pages[key])

    def _DownloadDictionary(self, request):
        dictionary = self.dictionaries.get(request.get("DictionaryName", ""))
        if dictionary is None or request.get("version", "") == dictionary.get("version", ""):
            return _result("DownloadDictionary", None)
        return _result("DownloadDictionary", served(dictionary))
