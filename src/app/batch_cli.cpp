/*
 * Chooses the exporter for one schematic and runs that choice for many on a pool of threads. The
 * workers draw indexes from one atomic counter and leave status and messages in the outcome slot
 * of that index. The calling thread walks the slots in order, waits for each and prints it, so the
 * workers write to string streams of their own and not to the caller's. The mutex guards the
 * slots, and the condition variable tells the printing thread that one was filled.
 */
#include "app/batch_cli.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/vector_cli.h"
#include "render/export.h"

namespace skorvin {

int exportSchematicFromCommandLine(const std::string& mode, const std::string& schematicFile,
                                   const std::string& libraryFile, const PictureOptions& options,
                                   std::ostream& out, std::ostream& err, SharedFonts* shared) {
    if (isVectorFormat(mode))
        return exportVectorFromCommandLine(mode, schematicFile, libraryFile, options, out, err, shared);
    // Without options, the export of the X command, byte for byte.
    if (!options.beyondPlain())
        return exportFromCommandLine(mode, schematicFile, libraryFile, out, err, options.strict, shared);
    return exportPictureFromCommandLine(mode, schematicFile, libraryFile, options, out, err, shared);
}

namespace {

// What one export left to print, once it is done.
struct Outcome {
    bool done = false;
    int status = 0;
    std::string out, err;
};

}  // namespace

int exportManyFromCommandLine(const std::string& mode, const std::vector<std::string>& schematicFiles,
                              const std::string& libraryFile, const PictureOptions& options, std::ostream& out,
                              std::ostream& err, bool progress, unsigned workers) {
    const size_t count = schematicFiles.size();
    // A mode that no export takes is told once, as the single call tells it.
    ExportMode exportMode{};
    // The length is tested first, so an empty mode ends here without mode[0] being looked up. The
    // cast keeps a character above 127 from becoming a negative key.
    if (!isVectorFormat(mode) &&
        (mode.size() != 1 || !exportModeForKey(static_cast<unsigned char>(mode[0]), exportMode)))
        return exportSchematicFromCommandLine(mode, schematicFiles.empty() ? "" : schematicFiles[0], libraryFile,
                                              options, out, err);
    // hardware_concurrency may return 0 when the number of cores is unknown; the maximum keeps one
    // worker then.
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    // 8 workers for 3 schematics become 3. With no schematics no thread starts, both loops are
    // passed over and the result is 0.
    workers = static_cast<unsigned>(std::min<size_t>(workers, count));

    SharedFonts fonts;
    std::vector<Outcome> outcomes(count);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<size_t> next{0};

    auto work = [&] {
        // Each increment hands out a different index, so no two workers export the same schematic;
        // a worker ends when its index reaches count.
        for (size_t i = next++; i < count; i = next++) {
            std::ostringstream o, e;
            // Stays 1 when the export throws, so the schematic counts as failed.
            int status = 1;
            try {
                status = exportSchematicFromCommandLine(mode, schematicFiles[i], libraryFile, options, o, e, &fonts);
            } catch (const std::exception& ex) {
                // An exception leaving a thread's function would end the whole program, so it
                // becomes a message of this schematic.
                e << "skorvin: " << ex.what() << "\n";
            }
            // Taken after the export, so the exports themselves run side by side.
            const std::lock_guard<std::mutex> lock(mutex);
            outcomes[i].status = status;
            outcomes[i].out = o.str();
            outcomes[i].err = e.str();
            outcomes[i].done = true;
            finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);

    // Each schematic's messages in their order, as soon as it and every one
    // before it are done.
    int worst = 0;
    for (size_t i = 0; i < count; ++i) {
        Outcome outcome;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // A worker may have finished a later schematic, or this one before the wait began;
            // testing done under the lock covers both.
            finished.wait(lock, [&] { return outcomes[i].done; });
            // Moved out so that the printing below happens without the lock and holds up no
            // worker.
            outcome = std::move(outcomes[i]);
        }
        if (progress && i > 0) err << "\r\033[K" << std::flush;  // the progress line
        out << outcome.out << std::flush;
        err << outcome.err;
        if (progress) err << "\r[" << i + 1 << "/" << count << "] " << schematicFiles[i];
        err << std::flush;
        worst = std::max(worst, outcome.status);
    }
    // The workers use the locals of this function by reference, so they have to end before it
    // returns.
    for (std::thread& t : pool) t.join();
    if (progress) err << "\r\033[K" << std::flush;
    return worst;
}

}  // namespace skorvin
