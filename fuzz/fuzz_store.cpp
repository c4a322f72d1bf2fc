// The preference store against a model (a plain map): any sequence of writes,
// deletes, batches and restarts reads back exactly what the model holds, in
// memory and after reopening the file. The bytes are the operations.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace {

using Value = std::variant<std::int32_t, float, std::string>;
using Model = std::map<std::string, Value>;

// The explicit length 7 keeps the zero byte and the text after it; built from the plain literal,
// the string would end at "nul".
const std::string kKeys[] = {"Currency", "k1", "k2", std::string("nul\0key", 7), "", "VR"};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Reads the fuzz bytes in order as operations and operands. It only points at the data, which must
// outlive it.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end this gives 0, so an operation cut short still gets operands and the loop ends
    // normally.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // The first byte is the highest: 0, 0, 1, 2 gives 258.
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | byte();
        return w;
    }
    // Stops early when the data runs out, so the result can be shorter than asked.
    std::string bytes(std::size_t count) {
        std::string out;
        while (count-- > 0 && !empty())
            out += static_cast<char>(byte());
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Floats are compared by their bits, because == would take -0.0 and 0.0 as equal and miss a lost
// sign. The index test comes first, so std::get cannot throw on differing types.
bool same(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

// What the store reads for every key agrees with the model.
void check(const engine::PreferenceStore& store, const Model& model) {
    for (const std::string& key : kKeys) {
        const auto it = model.find(key);
        // Presence is compared separately, since a missing key read with default 0 would look just
        // like a stored 0.
        if (store.hasKey(key) != (it != model.end()))
            __builtin_trap();
        if (it == model.end())
            continue;
        // The model's type picks the getter, so after a key is overwritten with another type it is
        // read as the newest one.
        Value read;
        if (std::holds_alternative<std::int32_t>(it->second))
            read = store.getInt(key, 0);
        else if (std::holds_alternative<float>(it->second))
            read = store.getFloat(key, 0.0f);
        else
            read = store.getString(key);
        if (!same(read, it->second))
            __builtin_trap();
    }
}

// Removing a file that does not exist is no error, so the side files need not be there. The lock
// file goes only when asked for, which here is at exit.
void removeStore(const std::filesystem::path& path, bool withLock) {
    for (const char* suffix : {"", "-wal", "-shm", withLock ? ".lock" : ""})
        std::filesystem::remove(path.string() + suffix);
}

std::filesystem::path storePath() {
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    static const auto path =
        std::filesystem::path("/dev/shm") / ("corvane-fuzz-store-" + std::to_string(getpid()));
    // Registered once the path exists, so it runs before the path is destroyed.
    static const bool removedAtExit = std::atexit([] { removeStore(storePath(), true); }) == 0;
    (void)removedAtExit;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The model starts empty, so the files of the previous input have to go first.
    removeStore(storePath(), false);
    // Created before the store, so lines logged while it opens count too.
    engine::LogCapture logs;
    Input in(data, size);
    Model model;
    auto store = std::make_unique<engine::PreferenceStore>(storePath());
    std::optional<engine::PreferenceStore::Batch> batch;
    std::size_t refusals = 0;
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        // The key byte is consumed even by operations that ignore it, so each takes at least two
        // bytes.
        const std::string& key = kKeys[in.byte() % kKeyCount];
        switch (op % 8) {
            case 0: {
                const auto value = static_cast<std::int32_t>(in.word());
                store->setInt(key, value);
                model[key] = value;
                break;
            }
            case 1: {
                const std::uint32_t bits = in.word();
                float value;
                // Copying the bits lets any float pattern through, including infinities, -0.0 and
                // NaN.
                std::memcpy(&value, &bits, sizeof value);
                store->setFloat(key, value);
                // A NaN is expected to be refused: the model keeps the key's earlier value, or its
                // absence, and one log line is counted.
                if (std::isnan(value))
                    ++refusals;
                else
                    model[key] = value;
                break;
            }
            case 2: {
                // The length is 0 to 39: a byte of 85 asks for 5 characters.
                const std::string value = in.bytes(in.byte() % 40);
                store->setString(key, value);
                model[key] = value;
                break;
            }
            case 3:
                store->deleteKey(key);
                model.erase(key);
                break;
            case 4:
                store->deleteAll();
                model.clear();
                break;
            case 5:
                // The same operation opens a batch and, the next time, ends it, so other
                // operations can fall inside one.
                if (batch)
                    batch.reset();
                else
                    batch.emplace(*store);
                break;
            default:
                // A restart: what the file holds is what was written.
                batch.reset();
                // The old store is closed before the new one is made; the assignment alone would
                // open the second while the first was still open.
                store.reset();
                store = std::make_unique<engine::PreferenceStore>(storePath());
                break;
        }
        // Runs after each operation, also inside an open batch, so writes must be readable before
        // the batch ends.
        check(*store, model);
    }
    // The batch was made from the store, so it ends first; a fresh store then shows what reached
    // the file.
    batch.reset();
    store.reset();
    check(engine::PreferenceStore(storePath()), model);
    // The only lines are the refusals of NaN: nothing was damaged or unsaved.
    if (logs.lines().size() != refusals)
        __builtin_trap();
    return 0;
}
