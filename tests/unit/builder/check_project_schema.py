#!/usr/bin/env python3
"""Checks docs/project.schema.json against the project files we ship and test:
the demo and the every-key fixture must validate, the fixture must set every
key the schema knows, and docs/project-file.md must name every key."""
import datetime
import json
import re
import sys
import tomllib
from pathlib import Path

root = Path(sys.argv[1])
schema = json.loads((root / "docs/project.schema.json").read_text())
docs = (root / "docs/project-file.md").read_text()
problems = []

TYPES = {
    "string": lambda v: isinstance(v, (str, datetime.date, datetime.datetime)),
    "boolean": lambda v: isinstance(v, bool),
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "object": lambda v: isinstance(v, dict),
    "array": lambda v: isinstance(v, list),
}


def errors(node, value, path):
    found = []
    if "anyOf" in node:
        if all(errors(option, value, path) for option in node["anyOf"]):
            found.append(f"{path}: matches none of the allowed forms")
        return found
    if "type" in node and not TYPES[node["type"]](value):
        return [f"{path}: expected {node['type']}"]
    if "const" in node and value != node["const"]:
        found.append(f"{path}: must be {node['const']!r}")
    if "enum" in node and value not in node["enum"]:
        found.append(f"{path}: {value!r} not in {node['enum']}")
    if isinstance(value, str):
        if "pattern" in node and not re.search(node["pattern"], value):
            found.append(f"{path}: {value!r} does not match {node['pattern']}")
        if "maxLength" in node and len(value) > node["maxLength"]:
            found.append(f"{path}: longer than {node['maxLength']}")
        if "minLength" in node and len(value) < node["minLength"]:
            found.append(f"{path}: shorter than {node['minLength']}")
    if TYPES["number"](value):
        if "minimum" in node and value < node["minimum"]:
            found.append(f"{path}: below {node['minimum']}")
        if "maximum" in node and value > node["maximum"]:
            found.append(f"{path}: above {node['maximum']}")
    if isinstance(value, list):
        if "minItems" in node and len(value) < node["minItems"]:
            found.append(f"{path}: fewer than {node['minItems']} entries")
        if "maxItems" in node and len(value) > node["maxItems"]:
            found.append(f"{path}: more than {node['maxItems']} entries")
        for i, item in enumerate(value):
            found += errors(node.get("items", {}), item, f"{path}[{i}]")
    if isinstance(value, dict):
        for key in node.get("required", []):
            if key not in value:
                found.append(f"{path}: missing {key}")
        properties = node.get("properties", {})
        extra = node.get("additionalProperties", True)
        for key, item in value.items():
            if "propertyNames" in node and not re.search(node["propertyNames"]["pattern"], key):
                found.append(f"{path}.{key}: key does not match {node['propertyNames']['pattern']}")
            if key in properties:
                found += errors(properties[key], item, f"{path}.{key}")
            elif extra is False:
                found.append(f"{path}.{key}: not in the schema")
            elif isinstance(extra, dict):
                found += errors(extra, item, f"{path}.{key}")
    return found


def schema_paths(node, prefix):
    """Every named key of the schema, as dotted paths."""
    if node.get("type") == "array":
        yield from schema_paths(node.get("items", {}), prefix)
        return
    for key, child in node.get("properties", {}).items():
        path = f"{prefix}.{key}" if prefix else key
        yield path
        yield from schema_paths(child, path)


def value_paths(value, prefix):
    if isinstance(value, list):
        for item in value:
            yield from value_paths(item, prefix)
    elif isinstance(value, dict):
        for key, child in value.items():
            path = f"{prefix}.{key}" if prefix else key
            yield path
            if not path.startswith("ui.strings"):
                yield from value_paths(child, path)


fixtures = [root / "examples/demo/project.toml", root / "tests/fixtures/builder/every-key.toml"]
for fixture in fixtures:
    with open(fixture, "rb") as f:
        project = tomllib.load(f)
    problems += [f"{fixture.name}: {e}" for e in errors(schema, project, "")]

with open(fixtures[-1], "rb") as f:
    every_key = set(value_paths(tomllib.load(f), ""))
for path in schema_paths(schema, ""):
    if path not in every_key:
        problems.append(f"every-key.toml does not set {path}")
    parts = path.split(".")
    suffixes = [".".join(parts[i:]) for i in range(len(parts))]
    if not any(f"`{s}`" in docs or f"`{s}." in docs or f"[{s}]" in docs for s in suffixes):
        problems.append(f"docs/project-file.md does not name {path}")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
