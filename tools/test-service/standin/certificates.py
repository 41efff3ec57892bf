"""Certificates made at start with the openssl command: a throwaway test
certificate authority and a server certificate it signs. Nothing is kept:
the files live in a temporary folder removed when the server stops."""
import ipaddress
import os
import subprocess
import tempfile


class TestCertificates:
    def __init__(self, host):
        self._folder = tempfile.TemporaryDirectory(prefix="quorvik-test-service-")
        folder = self._folder.name
        self.ca_certificate = os.path.join(folder, "ca.pem")
        self.server_certificate = os.path.join(folder, "server.pem")
        self.server_key = os.path.join(folder, "server-key.pem")
        ca_key = os.path.join(folder, "ca-key.pem")
        request = os.path.join(folder, "server.csr")
        extensions = os.path.join(folder, "server.ext")

        ec_key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        self._openssl(["req", "-x509"] + ec_key + ["-keyout", ca_key, "-out", self.ca_certificate, "-days", "2",
                                                   "-subj", "/CN=Quorvik Test Service CA",
                                                   "-addext", "basicConstraints=critical,CA:TRUE",
                                                   "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
        self._openssl(["req", "-new"] + ec_key + ["-keyout", self.server_key, "-out", request,
                                                  "-subj", "/CN=%s" % host])
        with open(extensions, "w", encoding="ascii") as handle:
            handle.write("basicConstraints=CA:FALSE\n"
                         "keyUsage=critical,digitalSignature\n"
                         "extendedKeyUsage=serverAuth\n"
                         "subjectAltName=%s\n" % self._subject_alternative_name(host))
        self._openssl(["x509", "-req", "-in", request, "-CA", self.ca_certificate, "-CAkey", ca_key,
                       "-CAcreateserial", "-out", self.server_certificate, "-days", "2", "-extfile", extensions])

    @staticmethod
    def _subject_alternative_name(host):
        try:
            ipaddress.ip_address(host)
            return "IP:%s" % host
        except ValueError:
            return "DNS:%s" % host

    @staticmethod
    def _openssl(arguments):
        subprocess.run(["openssl"] + arguments, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def remove(self):
        self._folder.cleanup()
