"""Writes results.md and scaling.png from the JSON files of bench/run.sh.

    report.py RESULTS_DIR OUTPUT_DIR
"""
import json
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

CONTENDERS = [("Model", "model"), ("PugiXml", "pugixml"), ("NlohmannJson", "nlohmann::json")]
# Per-item figures of the message benchmark: (counter, heading, unit).
MESSAGE_FIGURES = [
    ("build_ns", "build", "ns/item"),
    ("teardown_ns", "teardown", "ns/item"),
    ("lookup_ns", "lookup", "ns/item"),
    ("bytes", "heap", "bytes/item"),
]


def load(results, name):
    with open(os.path.join(results, name + ".json")) as f:
        return json.load(f)


def runs(document):
    """Counters per run name: the median of repetitions when there are some."""
    found = {}
    for run in document["benchmarks"]:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        found[run["run_name"]] = run
    return found


def message_table(document):
    """{(counter, contender, n): value}"""
    table = {}
    for name, run in runs(document).items():
        m = re.match(r"BM_(\w+)<(\w+)>/(\d+)", name)
        if not m:
            continue
        for counter, _, _ in MESSAGE_FIGURES:
            if counter in run:
                table[(counter, m.group(2), int(m.group(3)))] = run[counter]
    return table


def fmt(value):
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def ratio(a, b):
    return f"{a / b:.2f}x" if b else "-"


def message_section(table):
    sizes = sorted({n for (_, _, n) in table})
    lines = [
        "## The answer message: model against pugixml and nlohmann::json",
        "",
        "Build a Message with one Map of n Items (three strings each), look up `expirationDate` "
        "(pugixml: precompiled XPath on the DOM), tear it down. CPU time of the thread per item; "
        "heap bytes per item held by one built message (usable size plus glibc's 8-byte chunk "
        "header, from the counting allocator). The model's build creates the factory and defines "
        "the three types as every query does. Ratio = model / peer (above 1: the model costs "
        "more).",
        "",
        "| figure | n | model | pugixml | nlohmann::json | model / pugixml | model / nlohmann |",
        "|---|---:|---:|---:|---:|---:|---:|",
    ]
    for counter, heading, unit in MESSAGE_FIGURES:
        for n in sizes:
            model, pugi, nlohmann = (table.get((counter, c, n), 0) for c, _ in CONTENDERS)
            lines.append(
                f"| {heading} ({unit}) | {n:,} | {fmt(model)} | {fmt(pugi)} | {fmt(nlohmann)} "
                f"| {ratio(model, pugi)} | {ratio(model, nlohmann)} |"
            )
    return lines


def open_section(document):
    table = {}
    for name, run in runs(document).items():
        m = re.match(r"BM_Open(Set|Get)/(\d+)", name)
        if m:
            table[(m.group(1), int(m.group(2)))] = run["op_us"]
    lines = [
        "## Open properties",
        "",
        "One instance of an open type: setting N distinct open properties by name (each set "
        "defines one), then reading each back by name. CPU microseconds per operation.",
        "",
        "| N | set (us/op) | get (us/op) |",
        "|---:|---:|---:|",
    ]
    for n in sorted({n for (_, n) in table}):
        lines.append(f"| {n:,} | {fmt(table.get(('Set', n), 0))} | {fmt(table.get(('Get', n), 0))} |")
    return lines


def exchange_section(document):
    found = runs(document)
    exchange = next(r for name, r in found.items() if name.startswith("BM_Exchange"))
    process = next(r for name, r in found.items() if name.startswith("BM_Process"))

    def rows(run, unit):
        out = []
        for label, key in [("CPU per call (mean)", "cpu"), ("latency p50", "p50"),
                           ("latency p90", "p90")]:
            query, bare = run["query_" + key], run["bare_" + key]
            out.append(f"| {label} ({unit}) | {fmt(query)} | {fmt(bare)} | {ratio(query, bare)} |")
        return out

    return [
        "## One exchange with the reference service on loopback",
        "",
        f"In one process, {exchange['iterations']:,} alternating calls each: `QueryExpiration` "
        "(factory, types, request, invoker, proxy, authentication plugin, answer mapping, lookup) "
        "against a bare client made from the same generated stub (same envelope, same four "
        "authentication headers, a fresh runtime context per call). CPU time is the calling "
        "thread's; latency is wall time.",
        "",
        "| figure | query | bare client | query / bare |",
        "|---|---:|---:|---:|",
        *rows(exchange, "us"),
        "",
        f"Whole processes, {process['iterations']:,} alternating runs each: `diagnoser query "
        "--endpoint URL` against `bare_client URL`, one query each. CPU time is user plus system "
        "time of the child.",
        "",
        "| figure | diagnoser query | bare client | query / bare |",
        "|---|---:|---:|---:|",
        *rows(process, "ms"),
        f"| peak RSS (KiB, median) | {fmt(process['query_peak_kib'])} "
        f"| {fmt(process['bare_peak_kib'])} "
        f"| {ratio(process['query_peak_kib'], process['bare_peak_kib'])} |",
    ]


def memory_section(results):
    values = {}
    with open(os.path.join(results, "host_memory.txt")) as f:
        for line in f:
            for pair in line.split():
                key, _, value = pair.partition("=")
                values[key] = value
    before = int(values["peak_kib_before_load"])
    loaded = int(values["peak_kib_after_load"])
    diagnosed = int(values["peak_kib_after_diagnosis"])
    return [
        "## Peak memory a diagnosis adds to a host",
        "",
        "A small host loads libDiagnoser.so and runs one diagnosis against the reference "
        "service (reached through the proxy fallback, see bench/host_memory.cpp); peak resident "
        "set (ru_maxrss) of the host.",
        "",
        "| | peak RSS (KiB) | added (KiB) |",
        "|---|---:|---:|",
        f"| before loading | {before:,} | |",
        f"| after loading and GetDiagnoserInstance | {loaded:,} | {loaded - before:,} |",
        f"| after one diagnosis | {diagnosed:,} | {diagnosed - loaded:,} |",
        "",
        f"Outcome of the diagnosis: `state={values.get('state')} result={values.get('result')} "
        f"remainingDays={values.get('remainingDays')}`.",
    ]


def machine_section(results, document):
    def read(name):
        with open(os.path.join(results, name)) as f:
            return f.read().strip()

    context = document["context"]
    cores = int(read("cores"))
    load_before = read("load-before").split()[:3]
    load_after = read("load-after").split()[:3]
    busiest = max(float(x) for x in load_before + load_after)
    verdict = (
        f"**Provisional**: other work kept the machine busy (load up to {busiest:.1f} on "
        f"{cores} cores); times are CPU times of the measuring thread, which load disturbs less "
        "than wall time, but caches and memory bandwidth were shared. Compare the ratios of one "
        "run, and rerun on a quiet machine for absolute figures."
        if busiest > cores / 2
        else "The machine was quiet during the run."
    )
    return [
        "# Benchmark results",
        "",
        "Written by `bash bench/run.sh` (do not edit by hand). Every figure is the median of "
        "three repetitions where repeated.",
        "",
        f"Machine: {cores} cores, {context.get('mhz_per_cpu', '?')} MHz; "
        f"load average (1, 5, 15 min) {' '.join(load_before)} before the run, "
        f"{' '.join(load_after)} after it; run {context.get('date', '')}.",
        "",
        verdict,
        "",
    ]


def plot(table, path):
    sizes = sorted({n for (_, _, n) in table})
    figures = [f for f in MESSAGE_FIGURES]
    fig, axes = plt.subplots(1, len(figures), figsize=(4 * len(figures), 3.6))
    for axis, (counter, heading, unit) in zip(axes, figures):
        for contender, label in CONTENDERS:
            axis.plot(sizes, [table.get((counter, contender, n), float("nan")) for n in sizes],
                      marker="o", label=label)
        axis.set_xscale("log")
        axis.set_yscale("log")
        axis.set_xlabel("items n")
        axis.set_ylabel(unit)
        axis.set_title(heading)
        axis.grid(True, which="both", alpha=0.3)
    axes[0].legend()
    fig.suptitle("Per-item cost of the answer message against n")
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main():
    results, output = sys.argv[1], sys.argv[2]
    message = load(results, "message_bench")
    table = message_table(message)
    lines = machine_section(results, message)
    lines += message_section(table) + [""]
    lines += open_section(load(results, "open_properties_bench")) + [""]
    lines += exchange_section(load(results, "exchange_bench")) + [""]
    lines += memory_section(results) + [""]
    lines += ["![Per-item cost against n](scaling.png)", ""]
    with open(os.path.join(output, "results.md"), "w") as f:
        f.write("\n".join(lines))
    plot(table, os.path.join(output, "scaling.png"))


if __name__ == "__main__":
    main()
