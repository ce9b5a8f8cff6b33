/*
 * Fetches JSON answers from a local HTTP server on a worker thread and keeps them in memory and on
 * disk. get returns what is already known or queues the path, so callers ask again later; run
 * takes queued paths, tries the server and falls back to the saved file. One mutex guards the
 * queue, the asked set, the answers and the status text, and it is released during network and
 * file work so get doesn't wait for them.
 */
#include "lab/GhidraBridge.h"

#include "platform/FileReplace.h"

#include <SDL.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// No bridge answer comes near this; a larger one is refused rather than held.
constexpr size_t kMaxAnswerBytes = 512u << 20;

struct Transfer {
    std::string statusLine;
    std::string body;
    bool tooLarge = false;
};

// libcurl calls this once per header line, so only the first, the status line, is kept. Returning
// less than the full size would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (t->statusLine.empty())
        t->statusLine.assign(data, size * count);
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (t->body.size() + size * count > kMaxAnswerBytes) {
        t->tooLarge = true;
        // A count other than the one delivered makes curl_easy_perform fail, so bridgeGet reports
        // no answer.
        return 0;
    }
    t->body.append(data, size * count);
    return size * count;
}

} // namespace

// True only for status 200. On another status the result is false but body holds what the server
// sent; on a failed transfer body is emptied. run relies on that difference to recognise error
// documents.
bool bridgeGet(const std::string& path, std::string& body, int port) {
    static std::once_flag curlStarted;
    // Requests can start on the worker and on showInGhidra's threads at once, so the global setup
    // must run exactly once.
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    Transfer t;
    // Only ever the local machine, plain HTTP, no proxy and no redirects.
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 300L);
    // A bridge that accepts but stays silent: each wait for data ends after 90 s.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 90L);
    // Keeps libcurl from using signals for timeouts, which isn't safe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_slist* headers = curl_slist_append(nullptr, "Host: 127.0.0.1");
    headers = curl_slist_append(headers, "Connection: close");
    // A header name with nothing after the colon removes the Accept header libcurl would add
    // itself.
    headers = curl_slist_append(headers, "Accept:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = curl_easy_perform(curl);
    // libcurl doesn't copy the list, so it must live until the transfer has ended.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // An answer cut short (fewer bytes than its Content-Length) or refused for its size counts as no answer.
    if (rc != CURLE_OK) {
        body.clear();
        return false;
    }
    body = std::move(t.body);
    return t.statusLine.rfind("HTTP/1.1 200", 0) == 0 || t.statusLine.rfind("HTTP/1.0 200", 0) == 0;
}

void showInGhidra(uint32_t address) {
    char path[32];
    std::snprintf(path, sizeof path, "/goto?addr=%x", address);
    // The thread gets its own string because path goes out of scope when this function returns.
    // For 0x401000 the request is /goto?addr=401000, and its outcome is dropped.
    std::thread([p = std::string(path)] {
        std::string ignored;
        bridgeGet(p, ignored);
    }).detach();
}

GhidraBridge::GhidraBridge(const fs::path& folder, int port) : folder(folder), port(port) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        problem = "can't make the folder for Ghidra's saved answers " + folder.string() + ": " +
                  (ec ? ec.message() : std::string("not a folder"));
    // Started last, since run reads folder, port and problem.
    worker = std::thread(&GhidraBridge::run, this);
}

GhidraBridge::~GhidraBridge() {
    {
        std::lock_guard<std::mutex> held(lock);
        // Set under the lock so the worker can't miss it between testing its condition and going
        // to sleep. The join then waits for a request in progress; paths still queued are dropped.
        stop = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

// The caller must hold the lock. A path stays in asked after it is answered, so repeated gets
// don't queue it again until run or forget removes it.
void GhidraBridge::ask(const std::string& path) {
    if (asked.insert(path).second) {
        queue.push_back(path);
        wake.notify_all();
    }
}

// Null means not known yet. The shared pointer keeps a value alive for its holder even after run
// replaces it or forget drops it.
std::shared_ptr<const Json> GhidraBridge::get(const std::string& path, bool* savedCopy) {
    std::lock_guard<std::mutex> held(lock);
    auto it = answers.find(path);
    if (it == answers.end()) {
        ask(path);
        return nullptr;
    }
    if (savedCopy)
        *savedCopy = it->second.savedCopy;
    if (it->second.savedCopy && connectedFlag)
        ask(path);
    return it->second.value;
}

void GhidraBridge::forget(const std::string& path) {
    std::lock_guard<std::mutex> held(lock);
    answers.erase(path);
    // Without this the next get would find the path already asked and never queue it.
    asked.erase(path);
}

std::string GhidraBridge::status() {
    std::lock_guard<std::mutex> held(lock);
    return statusText;
}

fs::path GhidraBridge::cacheFile(const std::string& path) const {
    std::string name = path;
    // Characters other than ASCII letters and digits become underscores: /list?n=5 is saved as
    // _list_n_5.json.
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return folder / (name + ".json");
}

void GhidraBridge::run() {
    bool statusAsked = false;
    uint32_t lastStatus = 0;
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        // The 500 ms limit wakes the loop without requests too, so the connection is still checked
        // when idle.
        wake.wait_until(held, std::chrono::steady_clock::now() + std::chrono::milliseconds(500),
                        [&] { return stop || !queue.empty(); });
        if (stop)
            return;
        std::string path;
        const bool taken = !queue.empty();
        if (taken) {
            path = std::move(queue.front());
            queue.pop_front();
        }
        held.unlock();

        const uint32_t now = SDL_GetTicks();
        // Unsigned subtraction stays right when the tick counter wraps: lastStatus 4294967000 and
        // now 100 give 396. The check precedes the request so connectedFlag is fresh for it.
        if (!statusAsked || now - lastStatus > 3000) {
            statusAsked = true;
            lastStatus = now;
            const bool before = connectedFlag;
            std::string body;
            const bool up = bridgeGet("/status", body, port);
            connectedFlag = up;
            if (up) {
                const Json s = Json::parse(body);
                const std::string text = s["program"].str("") + " (" +
                                         std::to_string(static_cast<long long>(s["functions"].num(0))) + " functions)";
                std::lock_guard<std::mutex> again(lock);
                statusText = text;
                // The bridge is back: saved copies are asked for afresh at their next get.
                if (!before)
                    for (const auto& [p, answer] : answers)
                        if (answer.savedCopy)
                            asked.erase(p);
            }
        }

        if (taken) {
            std::string body;
            bool savedCopy = false;
            bool have = true;
            if (connectedFlag && bridgeGet(path, body, port)) {
                if (problem.empty())
                    platform::replaceFileContents(cacheFile(path), body); // a failed write is ignored
            } else if (connectedFlag && !body.empty() && body[0] == '{') {
                // The bridge's own error document: shown, never saved.
            } else {
                std::ifstream in(cacheFile(path), std::ios::binary);
                if (!in) {
                    have = false;
                } else {
                    body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                    savedCopy = true;
                }
            }
            if (have) {
                // Parsed before taking the lock, so a large answer doesn't hold up get.
                auto value = std::make_shared<const Json>(Json::parse(body));
                std::lock_guard<std::mutex> again(lock);
                answers[path] = Answer{std::move(value), savedCopy};
            } else {
                std::lock_guard<std::mutex> again(lock);
                // Neither server nor disk had it, so the next get may queue it again.
                asked.erase(path);
            }
        }
        held.lock();
    }
}

} // namespace kx1
