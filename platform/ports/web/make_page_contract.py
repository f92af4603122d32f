#!/usr/bin/env python3
"""Writes the numbers the web port and its page exchange, from their one table
(web_page_contract.txt), as a C++ header and as the script that comes first in zellbild.js.

usage: make_page_contract.py TABLE HEADER.h SCRIPT.js
"""
import json
import os
import re
import sys

SECTION = re.compile(r"^\[(values|record) ([a-z][a-z_]*)\]\s+(.+)$")
NAME = re.compile(r"^[A-Za-z][A-Za-z0-9]*$")
FIELD = re.compile(r"^[a-z][a-z0-9]*$")


class TableError(Exception):
    pass


def read_table(path):
    """The sections of the table in their order: (kind, name, what, entries), where entries are
    (name, value, what) for values and (field, what) for a record."""
    sections = []
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            if not line.isascii():
                raise TableError(f"{where}: write the table in ASCII")
            section = SECTION.match(line)
            if section:
                kind, name, what = section.groups()
                if any(name == other[1] for other in sections):
                    raise TableError(f"{where}: a second section {name}")
                sections.append((kind, name, what, []))
                continue
            if not sections:
                raise TableError(f"{where}: an entry before the first section")
            kind, name, _, entries = sections[-1]
            parts = line.split(None, 2 if kind == "values" else 1)
            if kind == "values":
                if len(parts) < 3 or not NAME.match(parts[0]) or not re.match(r"^-?\d+$", parts[1]):
                    raise TableError(f"{where}: expected 'Name value what it means'")
                entry_name, value, what = parts[0], int(parts[1]), parts[2]
                if not -(2**31) <= value < 2**31:
                    raise TableError(f"{where}: {value} is not a 32-bit number")
                if any(entry_name == other[0] for other in entries):
                    raise TableError(f"{where}: {name} has {entry_name} twice")
                if any(value == other[1] for other in entries):
                    raise TableError(f"{where}: {name} has the value {value} twice")
                entries.append((entry_name, value, what))
            else:
                if len(parts) < 2 or not FIELD.match(parts[0]):
                    raise TableError(f"{where}: expected 'field what it holds'")
                if any(parts[0] == other[0] for other in entries):
                    raise TableError(f"{where}: {name} has the field {parts[0]} twice")
                entries.append((parts[0], parts[1]))
    for kind, name, _, entries in sections:
        if not entries:
            raise TableError(f"{path}: the section {name} is empty")
    return sections


def camel(name):
    return "".join(part[:1].upper() + part[1:] for part in name.split("_"))


def header(sections, table_name):
    lines = [
        "// The numbers the web port and its page exchange, generated from",
        f"// {table_name} by make_page_contract.py: change the table, not this file.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <type_traits>",
        "",
        "namespace webport::page {",
    ]
    for kind, name, what, entries in sections:
        lines.append("")
        lines.append(f"// {what}.")
        if kind == "values":
            lines.append(f"namespace {name} {{")
            for entry_name, value, entry_what in entries:
                lines.append(
                    f"inline constexpr std::int32_t {entry_name} = {value};  // {entry_what}"
                )
            lines.append(f"}}  // namespace {name}")
        else:
            struct = camel(name)
            lines.append(f"struct {struct} {{")
            for field, field_what in entries:
                lines.append(f"    std::int32_t {field} = 0;  // {field_what}")
            lines.append("};")
            lines.append(f"static_assert(std::is_standard_layout_v<{struct}> &&")
            lines.append(
                f"              sizeof({struct}) == {len(entries)} * sizeof(std::int32_t));"
            )
    lines.append("")
    lines.append("}  // namespace webport::page")
    return "\n".join(lines) + "\n"


def script(sections, table_name):
    contract = {}
    for kind, name, _, entries in sections:
        key = camel(name)
        key = key[:1].lower() + key[1:]
        if kind == "values":
            contract[key] = {entry_name: value for entry_name, value, _ in entries}
        else:
            contract[key] = [field for field, _ in entries]
    body = json.dumps(contract, indent=2)
    return (
        f"// The numbers the web port and its page exchange, generated from {table_name} by\n"
        "// make_page_contract.py: change the table, not this file. Records are their fields in\n"
        "// the order of memory.\n"
        f"var ZellbildPageContract = {body};\n"
    )


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="ascii") as target:
        target.write(text)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    table, header_path, script_path = sys.argv[1:]
    try:
        sections = read_table(table)
    except TableError as error:
        sys.exit(str(error))
    table_name = os.path.basename(table)
    write(header_path, header(sections, table_name))
    write(script_path, script(sections, table_name))


if __name__ == "__main__":
    main()
