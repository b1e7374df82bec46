// The stored document at the size a long-used installation reaches: 100 history entries and
// 50 projects with versions, each holding a full analysis. A command loads the whole document
// and a changing command saves it whole (backup and main file, each synced).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <new>
#include <string>

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/json/reader.hpp"
#include "core/json/writer.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/document/storage_validation.hpp"
#include "core/storage/store/atomic_write.hpp"

// The bytes held through operator new, now and at most since the last reset, so that a
// benchmark can report the heap a round trip needs beyond what was held before it.
namespace heap {
// Counts usable block sizes rather than requested ones. Both the allocating and the releasing side
// read the size from the block itself, so what is added for a block is also what is taken away.
// Memory taken with malloc directly is not counted.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Called by the replaced operator new forms right after malloc. Throwing here on null gives them
// the behaviour the language requires, so they need no check of their own.
void note_allocation(void* block) {
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  // fetch_add returns the total before the addition, so the block's size is added once more to get
  // the total that includes it.
  const std::size_t now = live.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
  std::size_t seen = peak.load();
  // Raises the peak without a lock. When another thread changes it first, the failed exchange
  // loads the new value into seen, and the loop ends once that value is at least now.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}

// Must run before free, because it reads the size from the block. Deleting a null pointer is
// allowed and leaves the count unchanged.
void note_release(void* block) {
  if (block != nullptr) {
    live.fetch_sub(malloc_usable_size(block));
  }
}

// Starts from what is held at this moment, not from zero, so a later peak includes blocks
// allocated earlier and still alive.
void reset_peak() {
  peak.store(live.load());
}
}  // namespace heap

// Replaces the global operator for the whole program, libraries included where they use it. Blocks
// come from malloc, so the matching delete forms below must release them with free.
__attribute__((noinline)) void* operator new(std::size_t size) {
  void* block = std::malloc(size);
  heap::note_allocation(block);
  return block;
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
  void* block = std::malloc(size);
  heap::note_allocation(block);
  return block;
}
__attribute__((noinline)) void operator delete(void* block) noexcept {
  heap::note_release(block);
  std::free(block);
}
__attribute__((noinline)) void operator delete[](void* block) noexcept {
  heap::note_release(block);
  std::free(block);
}
// The size passed by the compiler is ignored. It is the requested size, which can be smaller than
// the usable size counted at allocation, and using it would let live drift upwards.
__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept {
  heap::note_release(block);
  std::free(block);
}
__attribute__((noinline)) void operator delete[](void* block, std::size_t) noexcept {
  heap::note_release(block);
  std::free(block);
}

namespace {

using namespace quenbar;
namespace fs = std::filesystem;

constexpr int kHistoryEntries = 100;
constexpr int kProjects = 50;

// Builds a full analysis with fixed figures. The seed changes only the duration and the frame
// count derived from it, so analyses with different seeds have the same number of list items and
// nearly the same stored size.
audio::metrics::AudioAnalysisResult analysis(int seed) {
  audio::metrics::AudioAnalysisResult result;
  result.sample_rate = 48000;
  result.channels = 2;
  result.duration_seconds = 215.37 + seed;
  result.sample_frames = static_cast<std::uint64_t>(result.duration_seconds * 48000);
  result.sample_peak = 0.98765432;
  result.sample_peak_dbfs = -0.11;
  result.rms = 0.2345678;
  result.rms_dbfs = -12.6;
  result.integrated_lufs = -9.87;
  result.true_peak = 1.0123456;
  result.true_peak_dbtp = 0.11;
  result.true_peak_oversampling_factor = 4;
  result.loudness_range_lu = 6.54;
  result.stereo_correlation = 0.8123456789;
  // 180 blocks of 1.196 s cover 215.28 s, just under the 215.37 s duration for seed 0.
  for (int i = 0; i < 180; ++i) {
    const double start = i * 1.196;
    result.overview.push_back({start, start + 1.196, -1.23 - i * 0.01, -13.45 - i * 0.02});
  }
  // Markers start 4.25 s apart and last 0.75 s, so they do not overlap; the last one ends at 200.5
  // s, inside the duration.
  for (int i = 0; i < 48; ++i) {
    audio::problem_map::AudioIssueMarker marker;
    marker.start_seconds = i * 4.25;
    marker.end_seconds = i * 4.25 + 0.75;
    marker.value = -0.12;
    marker.threshold = -0.3;
    result.issue_markers.push_back(marker);
  }
  audio::musical_inspector::MusicalAnalysisResult musical;
  musical.analyzed_seconds = 120.0;
  musical.bpm = audio::musical_inspector::BpmEstimate{128.0, 0.82, {64.0, 256.0}};
  musical.key = audio::musical_inspector::KeyEstimate{};
  audio::musical_inspector::EnergyProfile energy;
  audio::musical_inspector::TransientProfile transients;
  // Both profiles get 32 adjoining segments, each ending where the next begins, up to 214.4 s.
  for (int i = 0; i < 32; ++i) {
    energy.segments.push_back({i * 6.7, (i + 1) * 6.7, -14.2 + i * 0.1, 0.42 + i * 0.01});
    transients.segments.push_back(
        {i * 6.7, (i + 1) * 6.7, static_cast<std::uint32_t>(20 + i), 0.37 + i * 0.01});
  }
  // The profiles are assigned by value, so they must be filled before this point, and musical must
  // be complete before it goes into result.
  musical.energy_profile = energy;
  musical.transient_profile = transients;
  result.musical_analysis = musical;
  return result;
}

// Builds one entry as JSON. The caller picks the id, while the seed sets the path, the creation
// time and the analysis duration; the rules, findings and file information otherwise stay the
// same.
json::Value history_entry(const std::string& id, int seed) {
  const std::string path = "/home/producer/Music/Exports/Track " + std::to_string(seed) + ".wav";
  json::Value rules = json::Value::array();
  for (int i = 0; i < 6; ++i) {
    json::Value rule = json::Value::object();
    rule.set("id", "rule-" + std::to_string(i))
        .set("metric", "integratedLufs")
        .set("severity", "warning")
        .set("messageKey", "assessment.rule.loudness.tooLoud")
        .set("scoreImpact", -0.5)
        .set("actualValue", -9.87)
        .set("expected", "-14 to -9 LUFS")
        .set("rationale", "Streaming platforms turn very loud masters down.");
    rules.push_back(rule);
  }
  // Eight findings, all with status pass, to agree with the passedCount of 8 set below.
  json::Value findings = json::Value::array();
  for (int i = 0; i < 8; ++i) {
    json::Value replacements = json::Value::object();
    replacements.set("actual", "48000").set("expected", "44100 or 48000");
    json::Value finding = json::Value::object();
    finding.set("id", "finding-" + std::to_string(i))
        .set("category", "sampleRate")
        .set("severity", "pass")
        .set("messageKey", "exportChecker.finding.sampleRateOk")
        .set("replacements", replacements);
    findings.push_back(finding);
  }
  json::Value check = json::Value::object();
  check.set("status", "pass")
      .set("passedCount", 8)
      .set("warningCount", 0)
      .set("findings", findings);
  json::Value info = json::Value::object();
  info.set("path", path)
      .set("fileName", "Track.wav")
      .set("extension", "wav")
      .set("format", "wav")
      .set("formatLabel", "WAV")
      .set("codec", "PCM 24-bit")
      .set("fileSizeBytes", 62000000)
      .set("durationSeconds", 215.37)
      .set("sampleRate", 48000)
      .set("channels", 2)
      .set("bitDepth", 24)
      .set("sampleFrames", 10337760);

  json::Value entry = json::Value::object();
  // The creation time is a fixed base plus the seed in milliseconds, so seed 5 gives
  // 1760000000005. The analysis goes through the program's own to_json, so its stored form follows
  // that function.
  entry.set("id", id)
      .set("path", path)
      .set("fileName", "Track.wav")
      .set("format", "wav")
      .set("targetId", "streaming")
      .set("score", 8.7)
      .set("status", "improve")
      .set("createdAtMs", 1760000000000ULL + static_cast<unsigned>(seed))
      .set("analysis", audio::metrics::to_json(analysis(seed)))
      .set("fileInfo", info)
      .set("triggeredRules", rules)
      .set("primaryRecommendationKey", "assessment.copy.loudness")
      .set("exportCheck", check)
      .set("appVersion", "1.0.0")
      .set("scoringVersion", "technical-score-1");
  return entry;
}

// Builds one project whose versions each hold a complete history entry, so the size of the
// document grows with versions_per_project.
json::Value project(int index, int versions_per_project) {
  json::Value versions = json::Value::array();
  for (int v = 0; v < versions_per_project; ++v) {
    json::Value version = json::Value::object();
    // The entry ids carry a p, as in analysis-p3-1, which keeps them apart from the plain history
    // ids such as analysis-3. The seed for project 3, version 1 is 31; seeds stay distinct between
    // projects while there are at most ten versions in each.
    version.set("id", "version-1-" + std::to_string(v))
        .set("label", "Mix " + std::to_string(v))
        .set("notes", "Lowered the vocal by 1 dB.")
        .set("addedAtMs", 1760000000000ULL)
        .set("historyEntry",
             history_entry("analysis-p" + std::to_string(index) + "-" + std::to_string(v),
                           index * 10 + v));
    versions.push_back(version);
  }
  json::Value out = json::Value::object();
  out.set("id", "project-" + std::to_string(index))
      .set("name", "Song " + std::to_string(index))
      .set("createdAtMs", 1750000000000ULL)
      .set("updatedAtMs", 1760000000000ULL)
      .set("status", "mix")
      .set("notes", std::string(2000, 'n'))
      .set("notesUpdatedAtMs", 1760000000000ULL)
      .set("referencePath", json::Value())
      .set("referenceId", json::Value())
      .set("linkedFiles", json::Value::array())
      .set("versions", versions)
      .set("creativeBrief", json::Value())
      .set("productionProfile", json::Value())
      .set("productionPlan", json::Value());
  return out;
}

// Builds the records by reading generated JSON instead of filling fields directly, so they pass
// through the same reading code as stored data. With the default of two versions the document
// holds 100 + 50 * 2 = 200 analyses.
storage::AppStorageData large_document(int versions_per_project = 2) {
  storage::AppStorageData data;
  for (int i = 0; i < kHistoryEntries; ++i) {
    data.analysis_history.push_back(json::read<storage::AnalysisHistoryEntry>(
        history_entry("analysis-" + std::to_string(i), i)));
  }
  for (int i = 0; i < kProjects; ++i) {
    data.track_projects.push_back(
        json::read<storage::TrackProject>(project(i, versions_per_project)));
  }
  return data;
}

// Owns a temporary directory with a saved large document in it. Benchmarks create it before their
// timed loop, and the directory is removed with everything in it when the fixture goes out of
// scope.
class StoreFixture {
 public:
  explicit StoreFixture(int versions_per_project = 2) {
    std::string pattern = (fs::temp_directory_path() / "quenbar-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    dir_ = pattern;
    const storage::JsonStorage storage(dir_, storage::real_file_system());
    const storage::AppStorageData data = large_document(versions_per_project);
    storage.save(data);
    // The second save meets a main file that already exists, as the saves measured later do, so
    // the store is in its usual state before timing starts.
    storage.save(data);
    // Measures the main file only; the backup is not part of the size that the ratios and rates
    // are based on.
    bytes_ = fs::file_size(storage.main_path());
  }
  ~StoreFixture() {
    std::error_code ignored;
    // The overload with an error code is used so that a failed removal is ignored instead of
    // throwing out of the destructor.
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }
  std::uintmax_t bytes() const { return bytes_; }

 private:
  fs::path dir_;
  std::uintmax_t bytes_ = 0;
};

// One changing command: load the whole document, change a setting, save it. The argument is
// the number of versions in each project. peak_heap_x is the most heap held during one round
// trip (the document kept between commands included), in multiples of the stored text.
void BM_LoadAndChangingSave(benchmark::State& state) {
  StoreFixture store(static_cast<int>(state.range(0)));
  std::uint32_t counter = 0;
  std::size_t most = 0;
  for (auto _ : state) {
    // Done in each iteration, so the peak covers one round trip plus whatever was already held
    // when it began.
    heap::reset_peak();
    const storage::JsonStorage storage(store.dir(), storage::real_file_system());
    storage::AppStorageData data = storage.load();
    // A new number each time makes the document differ from the stored one, so every save has a
    // real change to write.
    data.settings.onboarding_version = ++counter;
    storage.save(data);
    most = std::max(most, heap::peak.load());
  }
  state.counters["document_MB"] = static_cast<double>(store.bytes()) / 1e6;
  // Both figures are in bytes, so a peak of 30 MB for a 10 MB file would be reported as 3.
  state.counters["peak_heap_x"] = static_cast<double>(most) / static_cast<double>(store.bytes());
  // The document size is counted once per iteration, although a round trip both loads and saves
  // it.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.bytes()));
}
// Real time is used because waiting for the disk during a sync takes little CPU time and would
// hardly show otherwise.
BENCHMARK(BM_LoadAndChangingSave)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the document read from its text each time, as in a process's first command.
void BM_LoadAndChangingSaveCold(benchmark::State& state) {
  StoreFixture store;
  std::uint32_t counter = 0;
  for (auto _ : state) {
    // Preparing the new file is kept out of the measurement. The text is read again in every
    // iteration because the save at the end of the previous one changed it.
    state.PauseTiming();
    std::string text;
    storage::real_file_system().read_file(
        storage::JsonStorage(store.dir(), storage::real_file_system()).main_path(), text);
    // Another process's save: the same text in a new file.
    storage::write_bytes_atomically(
        storage::JsonStorage(store.dir(), storage::real_file_system()).main_path(), text,
        storage::real_file_system());
    state.ResumeTiming();
    const storage::JsonStorage storage(store.dir(), storage::real_file_system());
    storage::AppStorageData data = storage.load();
    data.settings.onboarding_version = ++counter;
    storage.save(data);
  }
}
BENCHMARK(BM_LoadAndChangingSaveCold)->Unit(benchmark::kMillisecond)->UseRealTime();

// One reading command.
void BM_Load(benchmark::State& state) {
  StoreFixture store;
  for (auto _ : state) {
    // A new JsonStorage for each load, as separate commands would have. Nothing writes to the
    // store between iterations, so the file stays the same throughout.
    const storage::JsonStorage storage(store.dir(), storage::real_file_system());
    benchmark::DoNotOptimize(storage.load());
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the cycle, to see where the time goes.
void BM_ParseDocumentText(benchmark::State& state) {
  // The text is made once, outside the loop, so this measures turning text into a json::Value
  // without building records from it.
  const std::string text = storage::serialize_storage_data(large_document());
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::parse(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDocumentText)->Unit(benchmark::kMillisecond);

void BM_ReadDocumentRecord(benchmark::State& state) {
  const json::Value root = json::parse(storage::serialize_storage_data(large_document()));
  for (auto _ : state) {
    // A fresh record in each iteration, so no lists are left from the previous read. Its
    // destruction is part of the measured time.
    storage::AppStorageData data;
    from_json(root, data);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_ReadDocumentRecord)->Unit(benchmark::kMillisecond);

// The opposite step to BM_ReadDocumentRecord: records to a json::Value, with no text produced.
void BM_DocumentToValue(benchmark::State& state) {
  const storage::AppStorageData data = large_document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(to_json(data));
  }
}
BENCHMARK(BM_DocumentToValue)->Unit(benchmark::kMillisecond);

// What a load of an unchanged file costs besides looking at it: the caller's copy.
void BM_CopyDocument(benchmark::State& state) {
  const storage::AppStorageData data = large_document();
  for (auto _ : state) {
    // Both making and destroying the copy fall inside the timed loop.
    storage::AppStorageData copy = data;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyDocument)->Unit(benchmark::kMillisecond);

void BM_ValidateDocument(benchmark::State& state) {
  const storage::AppStorageData data = large_document();
  for (auto _ : state) {
    storage::validate_storage_data(data);
  }
}
BENCHMARK(BM_ValidateDocument)->Unit(benchmark::kMillisecond);

// Measures reading alone, with no parsing. The string is new in each iteration, so allocating its
// memory counts too.
void BM_ReadFile(benchmark::State& state) {
  StoreFixture store;
  const storage::JsonStorage storage(store.dir(), storage::real_file_system());
  for (auto _ : state) {
    std::string text;
    storage::real_file_system().read_file(storage.main_path(), text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// The byte check a load, a change and a save each make before they trust the text this process
// keeps of the main file: the file read in pieces and compared with that text.
void BM_CompareFile(benchmark::State& state) {
  StoreFixture store;
  const storage::JsonStorage storage(store.dir(), storage::real_file_system());
  std::string text;
  // The text is the file's own content, so no difference can end the comparison early and the
  // whole file has to be gone through.
  storage::real_file_system().read_file(storage.main_path(), text);
  for (auto _ : state) {
    bool same = false;
    storage::FileSystem::Status status;
    storage::real_file_system().compare_file(storage.main_path(), text, same, status);
    benchmark::DoNotOptimize(same);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CompareFile)->Unit(benchmark::kMillisecond);

// The heap one document holds, in multiples of its stored text.
void BM_DocumentHeap(benchmark::State& state) {
  const std::string text = storage::serialize_storage_data(large_document());
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = heap::live.load();
    const storage::AppStorageData data = storage::parse_storage_data(text);
    // Taken while data is still alive, so the difference is what remains after parsing. Temporary
    // memory that the parser has already released does not count, unlike in peak_heap_x.
    held = heap::live.load() - before;
  }
  state.counters["heap_x"] = static_cast<double>(held) / static_cast<double>(text.size());
}
// One iteration is enough, since the result of interest is a quantity of memory and not a time.
BENCHMARK(BM_DocumentHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

// One saved check: the entry is put first in the long history and the whole list answered
// as the command sends it to the page.
void BM_AddHistoryEntry(benchmark::State& state) {
  StoreFixture store;
  const storage::JsonStorage first(store.dir(), storage::real_file_system());
  benchmark::DoNotOptimize(first.load());  // the application has read the store already
  const json::Value entry = history_entry("new", 7);
  std::uint64_t now = 1770000000000ULL;
  for (auto _ : state) {
    const storage::JsonStorage storage(store.dir(), storage::real_file_system());
    // The record is moved into the store, so a new one has to be read from the JSON for each
    // iteration; that reading is included in the time.
    auto added = json::read<storage::NewAnalysisHistoryEntry>(entry);
    // The time given to the store goes up by one for each entry, so no two additions share it.
    benchmark::DoNotOptimize(storage.add_analysis_history_entry(std::move(added), ++now));
  }
}
BENCHMARK(BM_AddHistoryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// The answer of a history command: the whole list in the page's compact text.
void BM_HistoryAnswer(benchmark::State& state) {
  const storage::AppStorageData data = large_document();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Two steps are timed together: the records become a json::Value, which is then written as
    // text. The size kept for the counter is the same in every iteration because data does not
    // change.
    const std::string text = json::write_compact(json::write(data.analysis_history));
    bytes = text.size();
  }
  state.counters["answer_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_HistoryAnswer)->Unit(benchmark::kMillisecond);

void BM_WriteAndSync(benchmark::State& state) {
  StoreFixture store;
  // Filler of the same length as the main file, so the result shows the cost of writing and
  // syncing that many bytes without any serialization.
  const std::string bytes(store.bytes(), 'x');
  for (auto _ : state) {
    // The scratch file lies in the fixture's directory, so it is on the same file system as the
    // store and is removed along with it.
    storage::write_bytes_atomically(store.dir() / "scratch.json", bytes,
                                    storage::real_file_system());
  }
}
BENCHMARK(BM_WriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// Covers the whole way from records to stored text, so comparing it with BM_DocumentToValue shows
// how much the step to a json::Value accounts for.
void BM_SerializeDocument(benchmark::State& state) {
  const storage::AppStorageData data = large_document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(storage::serialize_storage_data(data));
  }
}
BENCHMARK(BM_SerializeDocument)->Unit(benchmark::kMillisecond);

}  // namespace

// QUENBAR_BENCH_WRITE_STORE=DIR writes the store of BM_LoadAndChangingSave/2 into DIR and
// runs nothing else, so whole commands can be timed on it (bench/storage_files.sh).
int main(int argc, char** argv) {
  // Checked before the benchmark library sees the arguments, so with the variable set the command
  // line has no effect.
  if (const char* dir = std::getenv("QUENBAR_BENCH_WRITE_STORE")) {
    const storage::JsonStorage storage{fs::path(dir), storage::real_file_system()};
    storage.save(large_document());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  // Initialize removes the arguments it knows; whatever is left is reported, and the program ends
  // with 1 instead of running with a mistyped option.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
