#pragma once
// The game-services core on a database file, served over HTTP on a free port of 127.0.0.1 by the
// server's own HTTP side, in this process, for as long as the object lives.
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "server/http_server.h"
#include "services/backend/service.h"

namespace bench {

// A fresh folder under the temporary directory (this process's own), removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class ServedCore {
public:
    explicit ServedCore(const std::filesystem::path& db)
        : service_(std::make_unique<backend::Service>(db)) {
        server::serve(http_, *service_);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !http_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServedCore() {
        http_.stop();
        thread_.join();
    }
    ServedCore(const ServedCore&) = delete;
    ServedCore& operator=(const ServedCore&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::unique_ptr<backend::Service> service_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace bench
