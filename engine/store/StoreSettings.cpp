/*
 * Turns the store's JSON settings file into a StoreSettings value, or throws a DataError. Get
 * takes the path from the run options and calls Load, which finds the file through ResolvePath,
 * reads it and hands the text to Parse. Parse checks the required keys itself and passes the
 * optional "local" sections to the Read functions, which overwrite defaults only where the file
 * has a key. The checks go through Reader, which builds the dotted key names for its messages. The
 * first broken rule throws, so a caller gets a complete set of settings or none.
 */
#include "engine/store/StoreSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Excerpt.h"
#include "engine/core/Notice.h"
#include "engine/core/RunOptions.h"
#include "engine/data/Assets.h"
#include "engine/data/DataDirs.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonNesting.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads one settings file; every error names the file and the dotted key, never a value.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Never returns, which lets Choice end in a call to it without a return value.
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        // A key name comes from the file and may be of any length.
        throw DataError(file_ + ": key '" + Excerpt(key) + "' " + what);
    }

    // The top level has an empty parent name, so its keys get no leading dot: "" and "clientId"
    // give "clientId", "advert" and "mediaId" give "advert.mediaId".
    static std::string Join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "." + name;
    }

    // Null means the key is absent. A key written with the value null is found, and the type check
    // that follows judges it. The pointer leads into `obj`, so it is valid only while the parsed
    // document lives.
    static const json* Find(const json& obj, const std::string& name) {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    }
    const json& Need(const json& obj, const std::string& parent, const std::string& name) const {
        const json* v = Find(obj, name);
        if (!v) Fail(Join(parent, name), "is missing");
        return *v;
    }

    // Also the check that `obj` is an object at all. Call it before Find on the same value, since
    // Find reports a non-object as a missing key and the defaults would then hide the mistake. A
    // misspelt key is an error too: "delaySecond" under local.login fails as
    // 'local.login.delaySecond'.
    void OnlyKeys(const json& obj, const std::string& key, std::initializer_list<const char*> allowed) const {
        if (!obj.is_object()) Fail(key.empty() ? "(top level)" : key, "must be an object");
        for (const auto& item : obj.items()) {
            const std::string& name = item.key();  // a structured binding cannot be captured by clang 14
            bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; });
            if (!known) Fail(Join(key, name), "is not a store setting");
        }
    }

    std::string String(const json& v, const std::string& key) const {
        if (!v.is_string()) Fail(key, "must be text");
        return v.get<std::string>();
    }
    std::optional<std::string> StringOrNull(const json& v, const std::string& key) const {
        if (v.is_null()) return std::nullopt;
        return String(v, key);
    }
    int64_t Integer(const json& v, const std::string& key, int64_t lo, int64_t hi) const {
        // A number written with a fraction or exponent, even 1.0, is not an integer to the parser
        // and is refused.
        if (!v.is_number_integer()) Fail(key, "must be a whole number");
        // Values above the int64_t range must be caught before the conversion, which would wrap
        // them: 18446744073709551615 would become -1 and pass as an error code. The cast of `hi`
        // relies on it not being negative, which holds for the callers here.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) Fail(key, "is out of range");
        int64_t n = v.get<int64_t>();
        if (n < lo || n > hi) Fail(key, "is out of range");
        return n;
    }
    double Seconds(const json& v, const std::string& key) const {
        if (!v.is_number()) Fail(key, "must be a number of seconds");
        double s = v.get<double>();
        // Written as a negated range, so that a NaN would be refused as well. Both ends are
        // allowed: 0 and 600 pass.
        if (!(s >= 0 && s <= 600)) Fail(key, "must be between 0 and 600 seconds");
        return s;
    }
    bool Bool(const json& v, const std::string& key) const {
        if (!v.is_boolean()) Fail(key, "must be true or false");
        return v.get<bool>();
    }
    // Maps a word to its value by exact, case-sensitive match. A value that is not text matches no
    // word and ends in the same error as an unknown one. That error lists the allowed words and
    // does not repeat what the file holds.
    template <class E>
    E Choice(const json& v, const std::string& key, std::initializer_list<std::pair<const char*, E>> choices) const {
        std::string s = v.is_string() ? v.get<std::string>() : std::string();
        for (auto& [name, value] : choices)
            if (s == name) return value;
        std::string names;
        for (auto& [name, value] : choices) names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        Fail(key, "must be one of " + names);
    }

private:
    std::string file_;
};

// The cast keeps bytes above 127 from reaching the predicate as negative numbers. An empty string
// passes, so callers test the length as well.
bool AllOf(const std::string& s, int (*pred)(int)) {
    return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}
// Compares ASCII ranges directly, so the result does not depend on the C locale as isalnum's does.
int IsLowerOrDigit(int c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
int IsLetterOrDigit(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The code is required, the message optional. Without a "message" key the caller's `message` stays
// as it was; an explicit null clears it.
void ReadError(const Reader& r, const json& parent, const std::string& key, int& code,
               std::optional<std::string>& message) {
    r.OnlyKeys(parent, key, {"code", "message"});
    // The int32_t bounds make the narrowing cast lossless.
    code = static_cast<int>(r.Integer(r.Need(parent, key, "code"), key + ".code", std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max()));
    if (const json* m = r.Find(parent, "message")) message = r.StringOrNull(*m, key + ".message");
}

// Each key is optional, and one that is absent leaves the default already in `s`.
void ReadLogin(const Reader& r, const json& j, LocalStoreSettings& s) {
    const std::string key = "local.login";
    r.OnlyKeys(j, key, {"delaySeconds", "outcome", "token", "error"});
    if (auto* v = r.Find(j, "delaySeconds")) s.loginDelaySeconds = r.Seconds(*v, key + ".delaySeconds");
    using O = LocalStoreSettings::LoginOutcome;
    if (auto* v = r.Find(j, "outcome"))
        s.loginOutcome =
            r.Choice<O>(*v, key + ".outcome", {{"token", O::Token}, {"none", O::None}, {"error", O::Error}});
    if (auto* v = r.Find(j, "token")) {
        s.loginToken = r.String(*v, key + ".token");
        // Checked whatever the outcome is, so an empty token fails even when the outcome is
        // "none".
        if (s.loginToken.empty()) r.Fail(key + ".token", "must not be empty");
    }
    if (auto* v = r.Find(j, "error")) {
        std::optional<std::string> message;
        ReadError(r, *v, key + ".error", s.loginErrorCode, message);
        // An "error" object replaces the default text too: {"code": 7} gives code 7 with an empty
        // message, not "login failed".
        s.loginErrorMessage = message.value_or("");
    }
}

void ReadProfile(const Reader& r, const json& j, LocalStoreSettings& s) {
    const std::string key = "local.profile";
    r.OnlyKeys(j, key, {"delaySeconds", "outcome", "value"});
    if (auto* v = r.Find(j, "delaySeconds")) s.profileDelaySeconds = r.Seconds(*v, key + ".delaySeconds");
    bool some = true;
    if (auto* v = r.Find(j, "outcome"))
        some = r.Choice<bool>(*v, key + ".outcome", {{"profile", true}, {"none", false}});
    if (auto* v = r.Find(j, "value")) {
        const std::string vk = key + ".value";
        r.OnlyKeys(*v, vk, {"userId", "nickname", "avatarUrl"});
        // Starts from a fresh profile, so a nickname left out of the file does not fall back to
        // the default profile's "Player".
        UserProfile p;
        p.userId = r.String(r.Need(*v, vk, "userId"), vk + ".userId");
        if (auto* n = r.Find(*v, "nickname")) p.nickname = r.String(*n, vk + ".nickname");
        if (auto* a = r.Find(*v, "avatarUrl")) p.avatarUrl = r.String(*a, vk + ".avatarUrl");
        s.profile = p;
    }
    // Applied last, so that the outcome "none" wins over both the default profile and a "value" in
    // the file.
    if (!some) s.profile.reset();
}

void ReadCompliance(const Reader& r, const json& j, LocalStoreSettings& s) {
    const std::string key = "local.compliance";
    r.OnlyKeys(j, key, {"delaySeconds", "codes"});
    if (auto* v = r.Find(j, "delaySeconds")) s.complianceDelaySeconds = r.Seconds(*v, key + ".delaySeconds");
    if (auto* v = r.Find(j, "codes")) {
        // An empty list is refused because the last result repeats, so there must be at least one.
        if (!v->is_array() || v->empty()) r.Fail(key + ".codes", "must be a list of one or more result codes");
        // Drops the default result, which would otherwise come ahead of the file's own.
        s.complianceResults.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string ek = key + ".codes[" + std::to_string(i) + "]";
            const json& e = (*v)[i];
            LocalStoreSettings::ComplianceResult result;
            // An entry is a bare code or an object with a code and a message, and the two may be
            // mixed: [500, {"code": 7}] gives two results, both without a message. The index goes
            // into the key name, so a bad second entry is reported under
            // 'local.compliance.codes[1]'.
            if (e.is_object()) {
                ReadError(r, e, ek, result.code, result.message);
            } else {
                result.code = static_cast<int>(
                    r.Integer(e, ek, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
            }
            s.complianceResults.push_back(result);
        }
    }
}

void ReadAdvertOutcomes(const Reader& r, const json& j, LocalStoreSettings& s) {
    const std::string key = "local.advert";
    r.OnlyKeys(j, key, {"initDelaySeconds", "load", "video"});
    if (auto* v = r.Find(j, "initDelaySeconds")) s.advertInitDelaySeconds = r.Seconds(*v, key + ".initDelaySeconds");
    if (auto* load = r.Find(j, "load")) {
        const std::string lk = key + ".load";
        r.OnlyKeys(*load, lk, {"delaySeconds", "cachedDelaySeconds", "outcome", "error"});
        if (auto* v = r.Find(*load, "delaySeconds")) s.adLoadDelaySeconds = r.Seconds(*v, lk + ".delaySeconds");
        if (auto* v = r.Find(*load, "cachedDelaySeconds"))
            s.adCachedDelaySeconds = r.Seconds(*v, lk + ".cachedDelaySeconds");
        if (auto* v = r.Find(*load, "outcome"))
            s.adLoadSucceeds = r.Choice<bool>(*v, lk + ".outcome", {{"success", true}, {"error", false}});
        // Stored even when the load is set to succeed. The message stays optional here, so unlike
        // the log-in's it can remain none.
        if (auto* v = r.Find(*load, "error")) ReadError(r, *v, lk + ".error", s.adLoadErrorCode, s.adLoadErrorMessage);
    }
    if (auto* video = r.Find(j, "video")) {
        const std::string vk = key + ".video";
        r.OnlyKeys(*video, vk, {"seconds", "outcome", "rewardVerified"});
        if (auto* v = r.Find(*video, "seconds")) s.videoSeconds = r.Seconds(*v, vk + ".seconds");
        using O = LocalStoreSettings::VideoOutcome;
        if (auto* v = r.Find(*video, "outcome"))
            s.videoOutcome = r.Choice<O>(
                *v, vk + ".outcome",
                {{"completed", O::Completed}, {"skipped", O::Skipped}, {"error", O::Error}, {"closed", O::Closed}});
        if (auto* v = r.Find(*video, "rewardVerified")) s.rewardVerified = r.Bool(*v, vk + ".rewardVerified");
    }
}

// Line and column of a byte offset, for parse errors (the parser's own message quotes the file's
// text, which may hold a secret, so it is not passed on).
std::string Where(const std::string& text, size_t byte) {
    size_t end = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Asks Assets first, then tries a relative path under the data root. An empty result means not
// found.
std::string StoreSettings::ResolvePath(const std::string& path) {
    namespace fs = std::filesystem;
    std::string file = Assets::Resolve(path);
    if (!file.empty() || path.empty() || fs::path(path).is_absolute()) return file;
    std::error_code ec;
    if (DataDirs::Root().empty()) return {};
    fs::path beside = fs::path(DataDirs::Root()) / path;
    // The error_code overload makes a path that cannot be examined count as not found instead of
    // throwing.
    return fs::is_regular_file(beside, ec) ? beside.string() : std::string();
}

// Nothing is cached here: each call reads and checks the file again.
StoreSettings StoreSettings::Get() {
    try {
        return Load(RunOptions::Get().storeConfig);
    } catch (const DataError& e) {
        // The player is told too, for as long as the game waits on its first scene: without its
        // settings the store never signs in. The message names the file and the key, never a value.
        Notice::Show(e.what(), Notice::kUntilReplaced);
        // Passes the same exception on, so the caller must still handle the failure after the
        // notice is up.
        throw;
    }
}

StoreSettings StoreSettings::Load(const std::string& path) {
    const std::string file = ResolvePath(path);
    if (file.empty())
        throw DataError(Excerpt(path, 200) + ": store settings file not found, so key 'clientId' and the advert keys have no value");
    // Binary mode keeps line endings untranslated, so the offsets in parse errors match the bytes
    // in the file.
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in) throw DataError(file + ": store settings file cannot be read");
    return Parse(buffer.str(), file);
}

StoreSettings StoreSettings::Parse(const std::string& text, const std::string& file) {
    json j;
    // Must come before json::parse, so that text nested too deeply is refused without being
    // parsed.
    if (auto where = JsonNesting::TooDeep(text)) throw DataError(file + ": " + JsonNesting::Problem(*where));
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw DataError(file + ": broken JSON at " + Where(text, e.byte) + " (store settings unread)");
    } catch (const json::out_of_range&) {
        // The library's message quotes the number; the settings' values stay out of messages.
        throw DataError(file + ": broken JSON: a number too large for the settings (store settings unread)");
    }

    Reader r(file);
    r.OnlyKeys(j, "", {"clientId", "advert", "local"});
    StoreSettings s;
    s.clientId = r.String(r.Need(j, "", "clientId"), "clientId");
    // The length test also rejects an empty identifier, which AllOf alone would accept.
    if (s.clientId.size() != 18 || !AllOf(s.clientId, IsLowerOrDigit))
        r.Fail("clientId", "must be 18 lower-case letters and digits");

    const json& advert = r.Need(j, "", "advert");
    r.OnlyKeys(advert, "advert", {"mediaId", "mediaName", "mediaKey", "rewardVideoSpaceId"});
    // The lower bound of 1 refuses zero and negative identifiers.
    s.mediaId =
        r.Integer(r.Need(advert, "advert", "mediaId"), "advert.mediaId", 1, std::numeric_limits<int64_t>::max());
    s.mediaName = r.String(r.Need(advert, "advert", "mediaName"), "advert.mediaName");
    if (s.mediaName.empty()) r.Fail("advert.mediaName", "must not be empty");
    s.mediaKey = r.String(r.Need(advert, "advert", "mediaKey"), "advert.mediaKey");
    if (s.mediaKey.size() != 64 || !AllOf(s.mediaKey, IsLetterOrDigit))
        r.Fail("advert.mediaKey", "must be 64 letters and digits");
    // The upper bound keeps the cast to int32_t lossless.
    s.rewardVideoSpaceId =
        static_cast<int32_t>(r.Integer(r.Need(advert, "advert", "rewardVideoSpaceId"), "advert.rewardVideoSpaceId", 1,
                                       std::numeric_limits<int32_t>::max()));

    // Without "local", or without one of its sections, the defaults of LocalStoreSettings stand. A
    // "local" written as null is not the same as an absent one: it fails as not being an object.
    if (const json* local = r.Find(j, "local")) {
        r.OnlyKeys(*local, "local", {"login", "profile", "compliance", "advert"});
        if (auto* v = r.Find(*local, "login")) ReadLogin(r, *v, s.local);
        if (auto* v = r.Find(*local, "profile")) ReadProfile(r, *v, s.local);
        if (auto* v = r.Find(*local, "compliance")) ReadCompliance(r, *v, s.local);
        if (auto* v = r.Find(*local, "advert")) ReadAdvertOutcomes(r, *v, s.local);
    }
    return s;
}

}  // namespace engine
