#!/usr/bin/env python3
"""The release checks' view of the texts that a release file ships, and the records of each kind of file.

Usage:
  record.py texts ROOT LICENCES TREE       every file under ROOT, whole, as its reader reads it
  record.py sbom RELEASE-FILE              every field of the SBOM beside RELEASE-FILE
  record.py changelog debian|rpm TREE    standard input, a package's changelog, as a record holds it
  record.py placeholders RELEASE-FILE VERSION NAME=VALUE|...
                                           standard input with what varies from release to
                                           release, or from target to target, as placeholders
  record.py expected RECORD TARGET         the lines of RECORD that hold for TARGET
  record.py merge RECORD TARGET VIEW       RECORD with TARGET's lines made those of VIEW

A record holds the view of one kind of release file (the Linux packages, the
static tarball, the Windows zip), with what every target of that kind
shares written once. A line that holds only for some targets starts with
their names in brackets, "[arm64 s390x] "; the line "# targets:" names
every target of the kind. A text that several release files ship stands
whole once, and each other copy as the lines where it differs from it; a
package's changelog holds, in place of its changes, that they are those
of CHANGELOG.md's newest release as its format writes them, which this
checks, so that a release's new entry changes no record. A page that says
what the operation computes
holds {{operation}} for that, and {{examples}} for its examples, which
check.sh's page holds to what the release file's program answers. The
placeholders are {{VERSION}} (what the release files carry, a release's
version or a snapshot's: cmake/version.cmake), {{DATE}},
{{maintainer}}, {{homepage}} in the fields that name the home page (the
one that the build was given, or "(none)" where it was given none), the
architecture's names from its row of cmake/architectures.cmake ({{deb}},
{{rpm}}, {{tarball}}, {{zip}}, {{manifest}}, {{triplet}}), {{debian}} for
the version of a Debian package that is installed here under that name,
{{sha256}} for the release file's own SHA-256, {{build-id}} for a debug
package's build ID (split as {{build-id:0:2}}/{{build-id:2}} in its paths),
{{compiler}} and {{compiler-source}} for the Debian package of the compiler
and its source package, in the SBOM's package of the compiler, and {{size}}
for the .deb's Installed-Size, which check.sh leaves out of its view.
"""
import difflib
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys
import urllib.parse


def lines_of(data):
    """A text's lines, and how they end."""
    text = data.decode("utf-8", "backslashreplace")
    crlf = text.count("\r\n")
    lf = text.count("\n")
    ends = "no line end" if lf == 0 else "CR LF" if crlf == lf else "LF" if crlf == 0 else "mixed CR LF and LF"
    body = text.replace("\r\n", "\n")
    if body.endswith("\n"):
        body = body[:-1]
    elif lf:
        ends += ", the last line unended"
    return ([] if body == "" and lf == 0 else body.split("\n")), ends


def render_man(data, rel):
    """A man page as man shows it, with groff's own warnings."""
    done = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", "-ww"], input=data, capture_output=True)
    out = ["groff says " + w for w in done.stderr.decode("utf-8", "backslashreplace").splitlines()]
    rendered, _ = lines_of(done.stdout)
    # groff pads the page with blank lines; they are no part of the text.
    while rendered and rendered[0].strip() == "":
        rendered.pop(0)
    while rendered and rendered[-1].strip() == "":
        rendered.pop()
    return out + [line.rstrip() for line in rendered]


def operation_neutral(data, man):
    """A page with what the linked operation decides in its place: the
    sentence on what it computes, and the examples of what the program
    writes, which the check of the page holds to what it answers."""
    text = data.decode("utf-8", "surrogateescape")
    text = re.sub(r"(?m)^The operation in this build .*\.(\r?)$", r"The operation in this build {{operation}}.\1", text)
    if man:
        text = re.sub(r"(?ms)^(\.SH EXAMPLES\n).*?(?=^\.SH )", r"\1{{examples}}\n", text)
    else:
        text = re.sub(r"(?m)^    C:\\> argop\.exe .*?(\r?)\n(?:    .*\n)*", r"    {{examples}}\1\n", text)
    return text.encode("utf-8", "surrogateescape")


def newest_entry(tree):
    """The groups of CHANGELOG.md's newest release, Keep a Changelog's: each
    group's name with its changes, each change its lines."""
    groups, section = [], None
    for line in open(os.path.join(tree, "CHANGELOG.md"), encoding="utf-8").read().splitlines():
        m = re.match(r"## \[([^]]*)\]", line)
        if m:
            if section:
                break
            section = m.group(1) != "Unreleased"
        elif not section:
            continue
        elif line.startswith("### "):
            groups.append((line[4:], []))
        elif line.startswith("- "):
            groups[-1][1].append([line[2:]])
        elif re.match(r"  +\S", line) and groups and groups[-1][1]:
            groups[-1][1][-1].append(line.strip())
    return groups


def wrapped(change, head, more, width):
    """A change's lines after HEAD and MORE, as they stand, or, where one
    would pass WIDTH columns, its words wrapped again at WIDTH."""
    lines = [(head if i == 0 else more) + line for i, line in enumerate(change)]
    if not width or all(len(line) <= width for line in lines):
        return lines
    out, row = [], ""
    for word in " ".join(change).split():
        prefix = more if out else head
        if row and len(prefix + row + " " + word) > width:
            out.append(prefix + row)
            row = word
        else:
            row = row + " " + word if row else word
    return out + [(more if out else head) + row]


def changelog(kind, lines, tree):
    """A package's changelog (Debian's or RPM's) as its record holds it: the
    entry's heading and trailer, and in the place of its changes that they
    are those of CHANGELOG.md's newest release as the format writes them,
    so that a release's new entry changes no record."""
    body = []
    for group, changes in newest_entry(tree):
        if kind == "debian":
            body += ["", "  * %s:" % group]
        for change in changes:
            if kind == "debian":
                body += wrapped(change, "    - ", "      ", 80)
            else:
                body += wrapped(change, "- %s: " % group, "  ", 0)
    if kind == "debian":
        got, head, tail = lines[1:-2], lines[:1], lines[-2:]
    else:
        got, head, tail = lines[1:-1], lines[:1], lines[-1:]
    if got == body:
        return head + ["(the changes of CHANGELOG.md's newest release, as %s's format writes them)" % kind] + tail
    at = next((i for i, (a, b) in enumerate(zip(got, body)) if a != b), min(len(got), len(body)))
    return ["(NOT the changes of CHANGELOG.md's newest release as %s's format writes them: line %d is %r, where %r)"
            % (kind, at + 2, (got + ["(none)"])[at], (body + ["(none)"])[at])] + lines


# A marker of the templates that cmake/texts.cmake's engine fills in,
# whole: @NAME@, "@IF [NOT ]CONDITION@" and "@END@"; or a line that begins
# as one of theirs, whatever follows.
MARKER = re.compile(rb"@(?:IF (?:NOT )?[^@\n]+|[A-Za-z_][A-Za-z0-9_]*)@|^@(?:IF|END)\b[^\n]*", re.M)


def texts(root, licences, tree):
    canonical = {}
    for line in open(licences):
        if line.strip() and not line.startswith("#"):
            digest, name = line.split()
            canonical[digest] = name
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            # A link, as the debug packages have them, by where it leads.
            if os.path.islink(path):
                print("text %s: a link to %s" % (rel, os.readlink(path)))
                continue
            data = open(path, "rb").read()
            shown = rel
            if name.endswith(".gz"):
                try:
                    data = gzip.decompress(data)
                except OSError:
                    print("text %s: not gzip" % rel)
                    continue
                shown = rel + ", uncompressed"
            if b"\0" in data:
                print("text %s: binary, %s" % (rel, "empty" if not data else "a program"))
                continue
            if data == b"":
                print("text %s: EMPTY" % rel)
                continue
            for marker in MARKER.finditer(data):
                marker = marker.group(0).decode("utf-8", "backslashreplace").rstrip("\r")
                print("text %s: a template marker left: %s" % (rel, marker))
            body, ends = lines_of(data)
            digest = hashlib.sha256("\n".join(body).encode() + b"\n").hexdigest()
            if digest in canonical:
                print("text %s: the canonical text %s, line ends %s" % (rel, canonical[digest], ends))
                continue
            # A text of the source tree shipped as it stands there (the
            # README, the changelog, the docs), which its own review covers:
            # the tree's file, byte for byte.
            base = name[:-3] if name.endswith(".gz") else name
            if base.split(".")[0] in ("README", "CHANGELOG") or base.endswith((".md", ".svg")):
                folder = os.path.basename(os.path.dirname(rel))
                for own in (os.path.join(folder, base), base):
                    if os.path.isfile(os.path.join(tree, own)):
                        same = open(os.path.join(tree, own), "rb").read() == data
                        print("text %s: %s" % (rel, ("the source tree's %s, byte for byte, line ends " + ends if same
                                                     else "not the source tree's %s") % own))
                        break
                else:
                    same = False
                if same:
                    continue
            if base == "changelog":
                print("text %s: line ends %s" % (shown, ends))
                for line in changelog("debian", body, tree):
                    print("text %s| %s" % (rel, line))
                continue
            man = re.search(r"\.[1-9]$", base) is not None
            if b"The operation in this build " in data:
                data = operation_neutral(data, man)
                body, _ = lines_of(data)
            if man:
                body = render_man(data, rel)
                shown = rel + ", as man shows it"
            print("text %s: %d lines, line ends %s" % (shown, len(body), ends))
            for line in body:
                print("text %s| %s" % (rel, line))


def flatten(value, path=""):
    if isinstance(value, dict):
        for key, item in value.items():
            yield from flatten(item, "%s.%s" % (path, key) if path else key)
    elif isinstance(value, list):
        for i, item in enumerate(value):
            yield from flatten(item, "%s[%d]" % (path, i))
    else:
        yield path, json.dumps(value, ensure_ascii=False)


def sbom(release):
    try:
        doc = json.load(open(release + ".spdx.json"))
    except FileNotFoundError:
        print("sbom: NONE")
        return
    except ValueError as e:
        print("sbom: not JSON:", e)
        return
    for path, value in flatten(doc):
        print("sbom %s = %s" % (path, value))


def installed():
    """The versions of the Debian packages here, binary and source, by name."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Version}\n${source:Package} ${source:Version}\n"
                                               "${Built-Using}\n"], capture_output=True, text=True).stdout
    known = {}
    for line in out.splitlines():
        for entry in line.split(", "):
            m = re.fullmatch(r"(\S+) (?:\(= )?([^ )]+)\)?", entry.strip())
            if m:
                known.setdefault(m.group(1), set()).add(m.group(2))
    return known


def placeholders(release, version, names):
    digest = hashlib.sha256(open(release, "rb").read()).hexdigest() if os.path.isfile(release) else None
    known = installed()
    # The architecture's names, each where it stands as that name, in a
    # file's name, a field or a setting (not in prose, such as a
    # changelog's).
    contexts = {
        "tarball": r"(?<=\{{{{VERSION\}}}}-linux-){}(?![0-9A-Za-z_])",
        "rpm": r"(?<=\{{{{VERSION\}}}}-1\.){}(?=\.rpm|\.debug)|(?<=field Arch: ){}$",
        "zip": r"(?<=\{{{{VERSION\}}}}-){}(?![0-9A-Za-z_])",
        "manifest": r'(?<=processorArchitecture="){}(?=")',
        "triplet": r"(?<![0-9A-Za-z_-]){}(?![0-9A-Za-z_])",
        "deb": r"(?<=_\{{{{VERSION\}}}}_){}(?=\.deb)|(?<=Architecture: ){}$|(?<=-){}(?=-cross\b)|(?<=arch=){}\b|(?<=-DARGOP_TARGET=){}\b",
        "maintainer": r"{}",
    }
    words = [(re.compile(contexts[key].format(*[re.escape(names[key])] * 5)), "{{%s}}" % key)
             for key in contexts if names.get(key)]
    # The home page, whole, before anything in it is taken for a version.
    homepage = re.compile(r"(?:(?<= field Homepage: )|(?<= field URL: ))%s$" % re.escape(names["homepage"])) \
        if names.get("homepage") else None
    debian = re.compile(r"(?<![\w.+-])([a-z0-9][a-z0-9+.-]*)( \(= |=| |@| = )(\"?)([0-9][0-9A-Za-z.+~:%-]*)")
    sbom_name = {}
    # The compiler that built the file, the builder's choice (g++, clang++,
    # a cross compiler), by its Debian package and source package, in the
    # SBOM's package of it alone.
    compiler_words = [(re.compile(r"(?<![\w.+-])%s(?![\w+-])" % re.escape(names[key])), "{{%s}}" % key)
                      for key in ("compiler", "compiler-source") if names.get(key)]
    compiler_package = None
    # A build tool's package is the build machine's: the target's names
    # stand for nothing in it.
    tool_packages = set()
    for line in sys.stdin:
        line = line.rstrip("\n")
        m = re.match(r"(\S+ sbom packages\[\d+\])\.SPDXID = \"SPDXRef-Tool-([a-z]+)\"$", line)
        if m:
            tool_packages.add(m.group(1) + ".")
            if m.group(2) == "compiler":
                compiler_package = m.group(1) + "."
        tool = any(line.startswith(prefix) for prefix in tool_packages)
        if digest:
            line = line.replace(digest, "{{sha256}}")
        if homepage:
            line = homepage.sub("{{homepage}}", line)
        # An SBOM package's version stands apart from its name.
        m = re.match(r"(\S+ sbom packages\[\d+\])\.name = \"(.*)\"$", line)
        if m:
            sbom_name[m.group(1)] = m.group(2)
        m = re.match(r"(\S+ sbom packages\[\d+\])\.versionInfo = \"(.*)\"$", line)
        if m and m.group(2) in known.get(sbom_name.get(m.group(1)), ()):
            line = m.group(1) + '.versionInfo = "{{debian}}"'

        def version_of(m):
            if urllib.parse.unquote(m.group(4)) in known.get(m.group(1), ()):
                return m.group(1) + m.group(2) + m.group(3) + "{{debian}}"
            return m.group(0)

        line = debian.sub(version_of, line)
        if compiler_package and line.startswith(compiler_package):
            for pattern, placeholder in compiler_words:
                line = pattern.sub(placeholder, line)
        # The version, a release's or a snapshot's, as it stands; in a purl
        # with its "+" escaped.
        line = re.sub(r"(?<![0-9A-Za-z.])%s(?![0-9A-Za-z])" % re.escape(version), "{{VERSION}}", line)
        # A debug package's build ID, which every change of the code
        # changes: the check of the package holds it to its program's.
        line = re.sub(r"(?<=\.build-id/)[0-9a-f]{2}/[0-9a-f]{38}(?=\.debug)", "{{build-id:0:2}}/{{build-id:2}}", line)
        line = re.sub(r"(?<=\.build-id/)[0-9a-f]{2}(?=/?(?:\s|$))", "{{build-id:0:2}}", line)
        line = re.sub(r"(?<=field Build-Ids: )[0-9a-f]{40}$|(?<=debuginfo\(build-id\) = )[0-9a-f]{40}$", "{{build-id}}", line)
        if "referenceLocator = \"pkg:" in line:
            line = line.replace("@" + urllib.parse.quote(version, safe=""), "@{{VERSION}}")
        for pattern, placeholder in words:
            if not tool:
                line = pattern.sub(placeholder, line)
        # The day of the release: SOURCE_DATE_EPOCH's, in the man page's
        # title and foot and in the SBOM's time of creation.
        line = re.sub(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", "{{DATE}}", line)
        # The changelogs' dates, as Debian's and RPM's have them.
        line = re.sub(r"[A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d [+-]\d{4}", "{{DATE}}", line)
        line = re.sub(r"(?<=Changelog\| \* )[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d{4}", "{{DATE}}", line)
        if "as man shows it" in line or "| argop {{VERSION}}" in line or ".TH " in line:
            line = re.sub(r"\b\d{4}-\d\d-\d\d\b", "{{DATE}}", line)
            # The man page's foot centres the date: the space before it is
            # as much shorter as the version is longer.
            line = re.sub(r"(?<=\| argop \{\{VERSION\}\}) +(?=\{\{DATE\}\})", "  ", line)
        print(line)


TAG = re.compile(r"^\[([^\]]+)\] ")
# A line of a view: its section, then what the view says, each kind with
# all its fields. A release file's: a control field or the RPM's header
# ("field NAME: VALUE", "field  CONTINUATION", "field NAME| LINE"), a text
# ("text PATH: WHAT" or "text PATH| LINE"), the SBOM ("sbom PATH = VALUE",
# or "sbom: WHAT"), the tarball's first entry, or a member ("MODE OWNER
# PATH [FLAGS]", the owner "user/group" or "-"); a program's ("program",
# "static-program", ...): "PROPERTY: VALUE".
SECTION = re.compile(r"([a-z][a-z0-9]*(?:-[a-z0-9]+)*) (.*)$")
FILE_LINE = re.compile(r"field ([A-Za-z][A-Za-z0-9-]*(: |\| ).*| \S.*)|text \S.*?(: \S|\| ).*|sbom( \S+ = \S.*|: \S.*)"
                       r"|first entry: \S.*|needs: \S+ \S+|[-dlcbps][-rwxsStT]{9} ([a-z_][a-z0-9_-]*/[a-z_][a-z0-9_-]*|-) \S.*")
PROGRAM_LINE = re.compile(r"[A-Za-z][A-Za-z0-9 ()]*: \S.*")


def line_error(line):
    """What is wrong with a line of a view, or None."""
    m = SECTION.fullmatch(line)
    if not m:
        return "it has no section"
    section, rest = m.groups()
    if section == "program" or section.endswith("-program"):
        return None if PROGRAM_LINE.fullmatch(rest) else "it is no \"PROPERTY: VALUE\" of a program"
    if FILE_LINE.fullmatch(rest):
        return None
    return "it is no field, text, SBOM field, first entry, need (LIBRARY VERSION) or member (MODE OWNER PATH) of a release file"


def read_record(record):
    """The targets of a record and its lines, each with the targets that it
    holds for (None: every one). A line that is not a line of a view, or
    whose brackets name a target that the record does not, stops: it would
    hold for no target, or say what no view says, and be checked by none."""
    targets, lines, malformed = None, [], []
    for number, line in enumerate(open(record, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if line.startswith("# targets:"):
            targets = line.split(":", 1)[1].split()
            continue
        if line.startswith("#"):
            continue
        tags = None
        m = TAG.match(line)
        if m:
            tags, line = set(m.group(1).split()), line[m.end():]
        lines.append((number, tags, line))
    if lines and not targets:
        sys.exit("record.py: %s has no line \"# targets: TARGET...\" that names its targets" % record)
    for number, tags, line in lines:
        why = line_error(line)
        if tags is not None and not tags <= set(targets):
            why = "its brackets name %s, which \"# targets:\" does not" % " ".join(sorted(tags - set(targets)))
        if why:
            malformed.append("%s, line %d: %s, which is no line of a record: %s" % (record, number, line, why))
    if malformed:
        sys.exit("record.py: " + "\nrecord.py: ".join(malformed))
    return targets or [], [(tags, line) for _, tags, line in lines]


def holds(tags, target):
    return tags is None or target in tags


def expected(record, target):
    # A target that the record does not name yet is held to what every
    # target shares.
    TARGET[0] = target
    for line in expand(record, target_lines(record, target)):
        print(line)


HEAD = """# The reviewed record of what this kind of release file holds, as the release checks see it.
#
# Written by cmake --build BUILD --target release-record, one target at a
# time, for review as a diff. A line holds for every target named below,
# or, where it starts with names in brackets, for those targets alone.
# {{VERSION}}, {{DATE}}, {{maintainer}}, {{homepage}} (the home page that the
# build was given, or (none)), {{debian}} (the version of a Debian package
# installed here), {{sha256}} (the file's own), {{build-id}} (a debug
# package's, split {{build-id:0:2}}/{{build-id:2}} in its paths),
# {{compiler}} and {{compiler-source}} (the compiler's Debian package and its
# source, in the SBOM's package of the compiler), {{size}} (the .deb's
# Installed-Size, which the compiler decides) and the architecture's names
# ({{deb}}, {{rpm}}, {{tarball}}, {{zip}}, {{manifest}}, {{triplet}}, from
# cmake/architectures.cmake) stand for what varies from release to release
# or from target to target. A text that several files ship is written whole
# once; another copy names it, with the lines where it differs.
"""


# A text that several release files ship is written whole once: another
# file's copy stands in a record as a line that names the first copy, with
# the lines where it differs from it, and is compared whole. A header
# "SECTION text PATH[, ...]: N lines, line ends E" and its N lines "SECTION
# text PATH| LINE" become "SECTION text PATH[, ...]: line ends E", "SECTION
# text PATH: the lines of REF" and, for each part that differs, "SECTION
# text PATH: in place of its lines A-B:" (A-(A-1): none, before its line A)
# with the lines of this copy. REF is "SECTION text PATH", of the same
# record or, " in RECORD", of one that the record's release files are made
# with (the tarball of each target by the build of its packages).
WHOLE = re.compile(r"(\S+) text (.+?)((?:, uncompressed)?(?:, as man shows it)?): (\d+) lines, (line ends .*)$")
SHORT = re.compile(r"(\S+) text (.+?)((?:, uncompressed)?(?:, as man shows it)?): (line ends .*)$")
LINES_OF = re.compile(r"\S+ text .+?: the lines of (\S+ text \S+?)(?: in (\S+))?$")
IN_PLACE = re.compile(r"\S+ text .+?: in place of its lines (\d+)-(\d+):$")
REFERS = {"linux-tarball.txt": ["linux-packages.txt"]}


def whole_texts(lines):
    """Each text that LINES write whole: its header's index, "SECTION text
    PATH" and its lines."""
    found = []
    for i, line in enumerate(lines):
        m = WHOLE.match(line)
        if m:
            prefix = "%s text %s| " % (m.group(1), m.group(2))
            body = lines[i + 1:i + 1 + int(m.group(4))]
            if len(body) == int(m.group(4)) and all(b.startswith(prefix) for b in body):
                found.append((i, "%s text %s" % (m.group(1), m.group(2)), [b[len(prefix):] for b in body]))
    return found


def others(record, target):
    """The texts of the records that RECORD's copies may name, for TARGET."""
    known = []
    for name in REFERS.get(os.path.basename(record), []):
        # A broken copy of a record stands alone; the records it names are
        # the reviewed ones.
        other = os.path.join(os.path.dirname(record), name)
        if not os.path.exists(other):
            other = os.path.join(os.path.dirname(os.path.abspath(__file__)), "records", name)
        if os.path.exists(other):
            known += [(ref + " in " + name, body) for _, ref, body in whole_texts(expand(other, target_lines(other, target)))]
    return known


def compress(record, target, lines):
    """LINES with each copy of a text written before as the lines where it
    differs, where that is shorter."""
    known, out, at = others(record, target), [], 0
    for i, ref, body in whole_texts(lines):
        out += lines[at:i]
        at = i + 1 + len(body)
        m = WHOLE.match(lines[i])
        name = os.path.basename(ref)
        best = None
        for other, other_body in known:
            if os.path.basename(other.split(" in ")[0]) != name:
                continue
            parts = [op for op in difflib.SequenceMatcher(None, other_body, body, autojunk=False).get_opcodes()
                     if op[0] != "equal"]
            cost = sum(1 + b2 - b1 for _, _, _, b1, b2 in parts)
            if cost + 1 < len(body) and (best is None or cost < best[0]):
                best = (cost, other, parts)
        known.append((ref, body))
        if best is None:
            out += lines[i:at]
            continue
        out += ["%s text %s%s: %s" % (m.group(1), m.group(2), m.group(3), m.group(5)), "%s: the lines of %s" % (ref, best[1])]
        for _, a1, a2, b1, b2 in best[2]:
            out.append("%s: in place of its lines %d-%d:" % (ref, a1 + 1, a2))
            out += ["%s| %s" % (ref, line) for line in body[b1:b2]]
    return out + lines[at:]


def expand(record, lines):
    """LINES with each copy written whole again."""
    out, i = [], 0
    while i < len(lines):
        m = SHORT.match(lines[i])
        named = LINES_OF.match(lines[i + 1]) if m and i + 1 < len(lines) else None
        if not named:
            out.append(lines[i])
            i += 1
            continue
        ref = "%s text %s" % (m.group(1), m.group(2))
        texts = others(record, TARGET[0]) if named.group(2) else [(r, b) for _, r, b in whole_texts(out)]
        texts = [b for r, b in texts if r == lines[i + 1].split(": the lines of ", 1)[1]]
        if not texts:
            sys.exit("record.py: %s: %s names no text written whole before it" % (record, lines[i + 1]))
        body, done, i = list(texts[0]), 0, i + 2
        copy = []
        while i < len(lines) and IN_PLACE.match(lines[i]) and lines[i].startswith(ref + ":"):
            a1, a2 = (int(n) for n in IN_PLACE.match(lines[i]).groups())
            copy += body[done:a1 - 1]
            done = a2
            i += 1
            while i < len(lines) and lines[i].startswith(ref + "| "):
                copy.append(lines[i][len(ref) + 2:])
                i += 1
        copy += body[done:]
        out.append("%s text %s%s: %d lines, %s" % (m.group(1), m.group(2), m.group(3), len(copy), m.group(4)))
        out += ["%s| %s" % (ref, line) for line in copy]
    return out


TARGET = [None]


def target_lines(record, target):
    _, lines = read_record(record)
    return [line for tags, line in lines if holds(tags, target)]


def merge(record, target, view):
    """The record with the target's lines those of its view: a line of the
    record that the view holds in its place now holds for the target too,
    one that it does not hold no longer does, and the view's other lines
    hold for the target alone."""
    targets, lines = read_record(record) if os.path.exists(record) else ([], [])
    TARGET[0] = target
    new = compress(record, target, open(view, encoding="utf-8").read().splitlines())
    wrong = ["%s, line %d: %s: %s" % (view, n, line, line_error(line))
             for n, line in enumerate(new, 1) if line_error(line)]
    if wrong:
        sys.exit("record.py: the view holds lines that are no lines of a record:\n" + "\n".join(wrong))
    everyone = set(targets) | {target}
    out = []
    matcher = difflib.SequenceMatcher(None, [line for _, line in lines], new, autojunk=False)
    for op, a1, a2, b1, b2 in matcher.get_opcodes():
        if op == "equal":
            for tags, line in lines[a1:a2]:
                out.append((None if tags is None else tags | {target}, line))
            continue
        for tags, line in lines[a1:a2]:
            if holds(tags, target):
                tags = (set(targets) if tags is None else tags) - {target}
            if tags:
                out.append((tags, line))
        out.extend(({target}, line) for line in new[b1:b2])
    with open(record, "w", encoding="utf-8") as f:
        f.write(HEAD)
        f.write("# targets: %s\n" % " ".join(sorted(everyone)))
        for tags, line in out:
            if tags is None or tags >= everyone:
                f.write(line + "\n")
            else:
                f.write("[%s] %s\n" % (" ".join(sorted(tags)), line))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "texts":
        texts(*args)
    elif command == "sbom":
        sbom(*args)
    elif command == "placeholders":
        placeholders(args[0], args[1], dict(a.split("=", 1) for a in args[2].split("|") if a))
    elif command == "changelog":
        print("\n".join(changelog(args[0], sys.stdin.read().splitlines(), args[1])))
    elif command == "expected":
        expected(*args)
    elif command == "merge":
        merge(*args)
    else:
        sys.exit("record.py: no command " + command)


if __name__ == "__main__":
    main()
