#include "platform/mail/smtp_mail.h"

#include "platform/mail/mime_message.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kontava::mail {

namespace {

// One send's worker thread and what it shares with the program's thread.
struct Worker {
    std::thread thread;
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};     // nothing left to do but return
    std::mutex mutex;                   // guards sockets (and the job's owner)
    std::vector<curl_socket_t> sockets; // open towards the server

    // Ends the conversation from the program's thread: the worker stops at its next look at the
    // cancel, and a wait for a reply of the server ends at once, as if the server had hung up.
    void stop() {
        std::lock_guard lock(mutex);
        cancel = true;
        for (const curl_socket_t fd : sockets) {
            ::shutdown(fd, SHUT_RD);
        }
    }
};

// The workers of the mail objects that went while they were sending. Stopped, they end on their
// own; the program's end waits for the last of them, so that none outlives libcurl and OpenSSL:
// this is made before the first send and inits libcurl, so its end comes before theirs.
class StoppedWorkers {
public:
    static StoppedWorkers& instance() {
        static StoppedWorkers workers;
        return workers;
    }
    StoppedWorkers(const StoppedWorkers&) = delete;
    StoppedWorkers& operator=(const StoppedWorkers&) = delete;

    void add(std::shared_ptr<Worker> worker) {
        std::lock_guard lock(mutex_);
        std::erase_if(workers_, [](const std::shared_ptr<Worker>& w) {
            if (!w->ended) {
                return false;
            }
            w->thread.join();
            return true;
        });
        workers_.push_back(std::move(worker));
    }

private:
    StoppedWorkers() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~StoppedWorkers() {
        for (const auto& worker : workers_) {
            worker->thread.join();
        }
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Worker>> workers_;
};

curl_socket_t openSocket(void* clientp, curlsocktype, curl_sockaddr* address) {
    auto* worker = static_cast<Worker*>(clientp);
    std::lock_guard lock(worker->mutex);
    if (worker->cancel) {
        return CURL_SOCKET_BAD;
    }
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd != CURL_SOCKET_BAD) {
        worker->sockets.push_back(fd);
    }
    return fd;
}

int closeSocket(void* clientp, curl_socket_t fd) {
    auto* worker = static_cast<Worker*>(clientp);
    std::lock_guard lock(worker->mutex);
    std::erase(worker->sockets, fd);
    return ::close(fd);
}

// What the worker needs; copied in, so the object may change its fields meanwhile.
struct Transfer {
    std::string url;
    std::string from;
    std::string to;
    std::string trustedCertificates;
    QString server;
    QByteArray payload;
};

struct Upload {
    const QByteArray* data = nullptr;
    qsizetype offset = 0;
};

size_t readPayload(char* buffer, size_t size, size_t count, void* userdata) {
    auto* upload = static_cast<Upload*>(userdata);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype n = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    std::memcpy(buffer, upload->data->constData() + upload->offset, static_cast<size_t>(n));
    upload->offset += n;
    return static_cast<size_t>(n);
}

// The server's replies, kept to tell the user why it refused. What we send is never looked at.
struct Replies {
    std::string current;
    std::string lastRefusal; // the latest reply of code 400 or more
};

int watchReplies(CURL*, curl_infotype type, char* data, size_t size, void* userdata) {
    if (type != CURLINFO_HEADER_IN) {
        return 0;
    }
    auto* replies = static_cast<Replies*>(userdata);
    std::string text(data, size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.pop_back();
        }
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (!replies->current.empty()) {
            replies->current += ' ';
        }
        replies->current += line;
        // "250-..." continues a reply, "250 ..." (or a bare code) ends it.
        if (line.size() < 4 || line[3] != '-') {
            if (replies->current.size() >= 3 && replies->current[0] >= '4' && replies->current[0] <= '5') {
                replies->lastRefusal = replies->current;
            }
            replies->current.clear();
        }
    }
    return 0;
}

struct Progress {
    std::function<void(int)> report;
    const std::atomic<bool>* cancel = nullptr;
    int last = -1;
};

int watchProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
    auto* progress = static_cast<Progress*>(userdata);
    if (progress->cancel->load()) {
        return 1;
    }
    if (ultotal > 0) {
        const int percent = static_cast<int>(std::min<curl_off_t>(100, ulnow * 100 / ultotal));
        if (percent > progress->last) {
            progress->last = percent;
            progress->report(percent);
        }
    }
    return 0;
}

int replyCode(const std::string& reply) {
    if (reply.size() < 3) {
        return 0;
    }
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (reply[i] < '0' || reply[i] > '9') {
            return 0;
        }
        code = code * 10 + (reply[i] - '0');
    }
    return code;
}

QString failureText(CURLcode code, const char* errorBuffer, const std::string& refusal,
                    const QString& server) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("SMTP palvelinta \"%1\" ei löydy.").arg(server);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("SMTP palvelin \"%1\" ei ota yhteyttä vastaan.").arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("SMTP palvelin \"%1\" ei vastannut ajoissa.").arg(server);
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Lähetys keskeytettiin.");
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("Suojattu yhteys SMTP palvelimeen \"%1\" ei onnistunut: %2")
            .arg(server, QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(code)));
    default:
        break;
    }
    if (replyCode(refusal) >= 400) {
        return QStringLiteral("SMTP palvelin \"%1\" hylkäsi viestin: %2")
            .arg(server, QString::fromUtf8(refusal));
    }
    return QStringLiteral("Lähetys SMTP palvelimen \"%1\" kautta epäonnistui: %2")
        .arg(server, QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(code)));
}

// The whole conversation with the server; an empty text when the mail was accepted.
QString transfer(const Transfer& t, Worker& worker, std::function<void(int)> report) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        return QStringLiteral("Sähköpostin lähetystä ei voitu aloittaa.");
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Upload upload{&t.payload, 0};
    Replies replies;
    Progress progress{std::move(report), &worker.cancel, -1};
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + t.to + ">").c_str());
    const std::string from = "<" + t.from + ">";

    curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.payload.size()));
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!t.trustedCertificates.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, t.trustedCertificates.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &worker);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &worker);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    // The debug hook only reads the server's replies; nothing is printed.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchReplies);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);

    const CURLcode code = curl_easy_perform(curl);
    QString failure;
    if (code != CURLE_OK) {
        failure = failureText(code, errorBuffer, replies.lastRefusal, t.server);
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return failure;
}

} // namespace

struct SmtpMail::Job : Worker {
    SmtpMail* owner = nullptr; // guarded by the mutex; none once the object has gone

    // Runs f on the object's thread, unless the object has gone (its posted events go with it).
    template <class F> void post(F f) {
        std::lock_guard lock(mutex);
        if (SmtpMail* to = owner) {
            QMetaObject::invokeMethod(
                to, [to, f = std::move(f)] { f(*to); }, Qt::QueuedConnection);
        }
    }
};

SmtpMail::SmtpMail(QObject* parent) : QObject(parent) {}

SmtpMail::~SmtpMail() {
    if (!job_) {
        return;
    }
    {
        std::lock_guard lock(job_->mutex);
        job_->owner = nullptr;
    }
    job_->stop();
    // Never waited for here: a server slow to reply would hold the window's thread.
    StoppedWorkers::instance().add(std::move(job_));
}

bool SmtpMail::IsSending() const {
    return job_ != nullptr;
}

void SmtpMail::failLater(const QString& reason) {
    // The outcome always comes as an event, after SendMail has returned.
    QMetaObject::invokeMethod(
        this, [this, reason] { emit SendFailed(reason); }, Qt::QueuedConnection);
}

void SmtpMail::finishJob() {
    if (job_ && job_->thread.joinable()) {
        job_->thread.join();
    }
    job_.reset();
}

bool SmtpMail::SendMail(const QString& message, const QString& subject, const QString& attachmentPath,
                        const QString& attachmentName) {
    if (job_) {
        return false;
    }
    if (!IsUsableAddress(receiver_)) {
        failLater(receiver_.isEmpty()
                      ? QStringLiteral("Vastaanottajan sähköpostiosoite puuttuu.")
                      : QStringLiteral("Vastaanottajan sähköpostiosoite \"%1\" ei kelpaa.").arg(receiver_));
        return true;
    }
    if (!IsUsableAddress(sender_)) {
        failLater(sender_.isEmpty()
                      ? QStringLiteral("Lähettäjän sähköpostiosoite puuttuu.")
                      : QStringLiteral("Lähettäjän sähköpostiosoite \"%1\" ei kelpaa.").arg(sender_));
        return true;
    }
    const auto url = SmtpUrl(server_);
    if (!url) {
        failLater(server_.isEmpty() ? QStringLiteral("SMTP palvelimen nimi puuttuu.")
                                    : QStringLiteral("SMTP palvelimen nimi \"%1\" ei kelpaa.").arg(server_));
        return true;
    }

    MailContent content;
    content.sender = sender_;
    content.receiver = receiver_;
    content.subject = subject;
    content.message = message;
    content.date = QDateTime::currentDateTime();
    const QString unique = QUuid::createUuid().toString(QUuid::WithoutBraces);
    content.boundary = QStringLiteral("=_Kontava_") + unique;
    content.messageId = unique + QStringLiteral("@kontava");
    if (!attachmentPath.isEmpty()) {
        QFile file(attachmentPath);
        if (!file.open(QIODevice::ReadOnly)) {
            failLater(QStringLiteral("Liitetiedostoa \"%1\" ei voi lukea.").arg(attachmentPath));
            return true;
        }
        content.attachment = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            failLater(QStringLiteral("Liitetiedostoa \"%1\" ei voi lukea.").arg(attachmentPath));
            return true;
        }
        content.attachmentName =
            attachmentName.isEmpty() ? QFileInfo(attachmentPath).fileName() : attachmentName;
    }

    Transfer t;
    t.url = url->toStdString();
    t.from = sender_.toStdString();
    t.to = receiver_.toStdString();
    t.trustedCertificates = trustedCertificates_.toStdString();
    t.server = server_;
    t.payload = BuildMimeMessage(content);

    StoppedWorkers::instance(); // libcurl is ready before the first worker starts
    auto job = std::make_shared<Job>();
    job->owner = this;
    job_ = job;
    // The worker holds its job and its transfer, never the object itself.
    job->thread = std::thread([job, t = std::move(t)] {
        const auto report = [job](int percent) {
            job->post([job, percent](SmtpMail& mail) {
                if (mail.job_ == job) {
                    emit mail.SendProgress(percent);
                }
            });
        };
        const QString failure = transfer(t, *job, report);
        job->post([job, failure](SmtpMail& mail) {
            if (mail.job_ != job) {
                return;
            }
            mail.finishJob();
            if (failure.isEmpty()) {
                emit mail.SendProgress(100);
                emit mail.SendCompletedSuccessfully();
            } else {
                emit mail.SendFailed(failure);
            }
        });
        job->ended = true;
    });
    return true;
}

} // namespace kontava::mail
