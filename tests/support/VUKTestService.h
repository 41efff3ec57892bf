#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The local stand-in of the programme's services (tools/test-service) for
// integration tests: started on 127.0.0.1 with a free port, over plain HTTP
// or HTTPS (with a certificate authority made for the run), scripted and read
// through its control channel, and stopped when this object goes. The
// service also stops by itself when its test process ends.
class VUKTestService {
public:
    struct Options {
        bool tls = false;
        // The name or address the server certificate is made for (HTTPS);
        // empty: 127.0.0.1.
        QString certificateHost;
        // Serves the demonstration data (a project, image sets with page
        // images, one user with a password made at start).
        bool demo = false;

        // HTTPS with the run's own certificate authority, which nothing
        // trusts unless a test says so: a service with a self-signed
        // certificate.
        static Options withTls()
        {
            Options options;
            options.tls = true;
            return options;
        }
    };

    // The running service; null, with the reason in `error`, when it did
    // not start.
    static std::unique_ptr<VUKTestService> start(const Options &options, QString *error = nullptr);
    static std::unique_ptr<VUKTestService> start(QString *error = nullptr) { return start(Options(), error); }

    ~VUKTestService();
    VUKTestService(const VUKTestService &) = delete;
    VUKTestService &operator=(const VUKTestService &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" or "https://...".
    QString baseUrl() const;
    QString keyingServiceUrl() const;
    QString statisticsServiceUrl() const;
    // The PEM file of the certificate authority of an HTTPS service; empty
    // for plain HTTP.
    const QString &certificateAuthorityFile() const { return m_certificateAuthorityFile; }
    // The demonstration data ("user", "password", "projectID", "projectName",
    // "sets", "images"); empty without Options::demo.
    const QJsonObject &demo() const { return m_demo; }

    // One command of the control channel and its answer; an answer with
    // "ok" false and an "error" when the service did not answer.
    QJsonObject command(const QJsonObject &command);
    // Queues a scripted behaviour ("behaviour", "operation", "times" and its
    // parameters); false when the service refused it.
    bool script(const QJsonObject &behaviour);
    // Lets the requests the behaviour "hold" keeps for `operation` (as the
    // script named it) have their reply, and those it holds for it later;
    // false when the service refused it.
    bool release(const QString &operation);
    // Replaces the accounts (user name to token) the keying service accepts.
    bool setAccounts(const QJsonObject &accounts);
    // Stops the service as if it were shut down (its port refuses
    // connections, open ones are closed), or starts it again on the same
    // port, with what it recorded and was told kept; false when it failed.
    bool setListening(bool listening);
    // The requests the service received, oldest first.
    QJsonArray requests();
    // The same, each named by what it asked: the SOAP operation (its body's
    // first element), or method and path for everything else ("GET /api/logout").
    QStringList calls();
    // What the service found wrong in the requests it received.
    QStringList violations();
    void reset();

    // Made by `start` only.
    class ConstructionKey {
        friend class VUKTestService;
        ConstructionKey() = default;
    };
    explicit VUKTestService(ConstructionKey) { }

private:
    bool readLine(QByteArray &line, int timeoutMilliseconds);

    QProcess m_process;
    int m_port = 0;
    QString m_scheme;
    QString m_certificateAuthorityFile;
    QJsonObject m_demo;
};
