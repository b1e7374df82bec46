// Throughput of the JSON layer on a stored-document-sized value: many records with long number
// lists, parsed, read through ObjectReader and written back in both forms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace {

namespace json = quenbar::json;

struct Point {
  double time = 0;
  double level = 0;
};

// The keys here must match the ones make_document writes, since BM_ReadRecords reads that document
// through these two from_json overloads.
void from_json(const json::Value& v, Point& out) {
  json::ObjectReader r(v, "Point");
  r.required("time", out.time).required("level", out.level);
  r.finish();
}

struct Entry {
  std::string id;
  std::uint64_t created = 0;
  std::vector<Point> points;
};

// The key createdAtMs fills the field named created. make_document gives every entry its points,
// so the benchmark always reads the full lists.
void from_json(const json::Value& v, Entry& out) {
  json::ObjectReader r(v, "Entry");
  r.required("id", out.id).required("createdAtMs", out.created).defaulted("points", out.points);
  r.finish();
}

// Builds 100 entries of 1000 points each, so 100,000 points and 200,000 floating-point numbers,
// with the same values on every call so that runs stay comparable.
json::Value make_document() {
  json::Value entries = json::Value::array();
  for (int e = 0; e < 100; ++e) {
    json::Value points = json::Value::array();
    for (int p = 0; p < 1000; ++p) {
      json::Value point = json::Value::object();
      // Over p = 0 to 999 time runs from 0 to 122.877 and level from -60 to -22.9371; most of
      // these fractions have no exact binary form.
      point.set("time", p * 0.123).set("level", -60.0 + p * 0.0371);
      points.push_back(std::move(point));
    }
    json::Value entry = json::Value::object();
    entry.set("id", "analysis-" + std::to_string(e))
        .set("createdAtMs", std::uint64_t{1700000000000} + static_cast<std::uint64_t>(e))
        .set("points", std::move(points));
    entries.push_back(std::move(entry));
  }
  return entries;
}

void BM_ParsePretty(benchmark::State& state) {
  const std::string text = json::write_pretty(make_document());
  for (auto _ : state) {
    // The parsed value is a temporary, so freeing its tree is timed along with building it.
    benchmark::DoNotOptimize(json::parse(text));
  }
  // Total bytes are iterations times the length of the pretty text, which gives a bytes-per-second
  // rate beside the time.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParsePretty)->Unit(benchmark::kMillisecond);

void BM_ReadRecords(benchmark::State& state) {
  const json::Value doc = make_document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::read<std::vector<Entry>>(doc));
  }
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_WritePretty(benchmark::State& state) {
  const json::Value doc = make_document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::write_pretty(doc));
  }
}
BENCHMARK(BM_WritePretty)->Unit(benchmark::kMillisecond);

// Takes the same document as BM_WritePretty, so the two times differ only by the output form.
void BM_WriteCompact(benchmark::State& state) {
  const json::Value doc = make_document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(json::write_compact(doc));
  }
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
