#!/usr/bin/env python3
"""Builds the cross-promotion catalogue of the built-in file server.

Usage: catalogue.py [--repo DIR] [--out DIR] [--check]

Reads tools/catalogue/moregameconfig.xml (the configuration in plain XML) and
tools/catalogue/English.json (the text table) and writes, for each store folder
(Android, Amazon) under assets/server/:

  moregameconfig   the configuration in canonical XML, characters in reverse order
  moregamedata     a ZIP bundle: English.json and the pictures named by Icon and
                   DescIcon (assets/Textures/Moregame/<Icon>, RecommendGame/<DescIcon>,
                   .svg or .png)

The output is byte-for-byte reproducible: entries are stored (not compressed, so the
zlib version does not matter), in a fixed order, with a fixed time stamp. --check
builds in memory and fails when the committed files differ.
Standard library only.
"""
import argparse
import io
import json
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

STORES = ("Android", "Amazon")
ZIP_TIME = (2024, 1, 1, 0, 0, 0)
NAME_RE = re.compile(r"^[A-Za-z0-9_]+$")
PACKAGE_RE = re.compile(r"^[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)+$")
OWN_NAME = "Cardmere"
BUILT_IN_ID_START = 20000

# Field name -> kind, in the order of the wire form.
CONFIG_FIELDS = [("Version", "int"), ("Kind1LunchCount", "int"), ("Kind0DayCount", "int")]
ITEM_FIELDS = [
    ("Id", "int"), ("Name", "text"), ("Icon", "text"), ("DescIcon", "text"),
    ("LinkAndroid", "text"), ("LinkAmazon", "text"), ("LinkiOS", "text"), ("LinkWP", "text"),
    ("WSAPFN", "text"), ("Probability", "int"), ("IsHot", "bool"),
]


class CatalogueError(Exception):
    pass


def read_value(element, name, kind, where):
    child = element.find(name)
    if child is None:
        raise CatalogueError(f"{where}: <{name}> is missing")
    if len(child):
        raise CatalogueError(f"{where}: <{name}> holds elements")
    text = (child.text or "").strip()
    if kind == "int":
        if not re.fullmatch(r"-?[0-9]+", text) or not -2**31 <= int(text) < 2**31:
            raise CatalogueError(f"{where}: <{name}> is not a 32-bit integer: {text!r}")
        return int(text)
    if kind == "bool":
        if text not in ("true", "false"):
            raise CatalogueError(f"{where}: <{name}> is not true or false: {text!r}")
        return text == "true"
    return text


def read_config(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        raise CatalogueError(f"{path}: {e}")
    if root.tag != "MoreGameConfig":
        raise CatalogueError(f"{path}: the root is <{root.tag}>, not <MoreGameConfig>")
    config = {name: read_value(root, name, kind, "MoreGameConfig") for name, kind in CONFIG_FIELDS}
    games = []
    for i, element in enumerate(root.findall("MoreGameList")):
        game = {name: read_value(element, name, kind, f"game {i + 1}") for name, kind in ITEM_FIELDS}
        games.append(game)
    config["MoreGameList"] = games
    return config


def check_config(config, texts):
    names = set()
    for game in config["MoreGameList"]:
        name = game["Name"]
        if not NAME_RE.match(name):
            raise CatalogueError(f"game name {name!r}: letters, digits and '_' only")
        if name in names:
            raise CatalogueError(f"game {name!r} is listed twice")
        names.add(name)
        if game["Id"] >= BUILT_IN_ID_START:
            raise CatalogueError(f"game {name!r}: ids from {BUILT_IN_ID_START} on belong to built-in entries")
        for link in ("LinkAndroid", "LinkAmazon"):
            if not PACKAGE_RE.match(game[link]):
                raise CatalogueError(f"game {name!r}: {link} {game[link]!r} is not a package id")
        for key in (name, name + "Short", name + "Desc", name + "ShortDesc"):
            if key not in texts:
                raise CatalogueError(f"English.json has no {key!r}")
        if name != OWN_NAME:
            for field in ("Icon", "DescIcon"):
                if not NAME_RE.match(game[field]):
                    raise CatalogueError(f"game {name!r}: {field} {game[field]!r} is not a plain picture name")


def read_texts(path):
    with open(path, encoding="utf-8") as f:
        try:
            texts = json.load(f)
        except json.JSONDecodeError as e:
            raise CatalogueError(f"{path}: {e}")
    if not isinstance(texts, dict) or not all(isinstance(v, str) for v in texts.values()):
        raise CatalogueError(f"{path}: must be one object whose members are all strings")
    return texts


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def leaf(lines, depth, name, value):
    if isinstance(value, bool):
        value = "true" if value else "false"
    value = str(value)
    pad = "  " * depth
    lines.append(f"{pad}<{name} />" if value == "" else f"{pad}<{name}>{escape(value)}</{name}>")


def canonical_xml(config):
    """The wire form: declaration, two spaces of indent, one element per field."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<MoreGameConfig>"]
    for name, _ in CONFIG_FIELDS:
        leaf(lines, 1, name, config[name])
    for game in config["MoreGameList"]:
        lines.append("  <MoreGameList>")
        for name, _ in ITEM_FIELDS:
            leaf(lines, 2, name, game[name])
        lines.append("  </MoreGameList>")
    lines.append("</MoreGameConfig>")
    return "\n".join(lines)


def find_picture(folder, name):
    for ext in (".svg", ".png"):
        path = os.path.join(folder, name + ext)
        if os.path.isfile(path):
            return path
    raise CatalogueError(f"no picture {name}.svg or {name}.png in {folder}")


def build_bundle(config, texts_bytes, textures):
    entries = [("English.json", texts_bytes)]
    seen = {"English"}
    for game in config["MoreGameList"]:
        if game["Name"] == OWN_NAME:
            continue
        for field, folder in (("Icon", "Moregame"), ("DescIcon", "RecommendGame")):
            name = game[field]
            if name in seen:
                continue
            seen.add(name)
            path = find_picture(os.path.join(textures, folder), name)
            with open(path, "rb") as f:
                entries.append((name + os.path.splitext(path)[1], f.read()))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_STORED
            info.create_system = 3
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    return out.getvalue()


def build(repo):
    source = os.path.join(repo, "tools", "catalogue")
    config = read_config(os.path.join(source, "moregameconfig.xml"))
    texts_path = os.path.join(source, "English.json")
    texts = read_texts(texts_path)
    check_config(config, texts)
    with open(texts_path, "rb") as f:
        texts_bytes = f.read()
    reversed_config = canonical_xml(config)[::-1].encode("utf-8")
    bundle = build_bundle(config, texts_bytes, os.path.join(repo, "assets", "Textures"))
    return {"moregameconfig": reversed_config, "moregamedata": bundle}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(here)))
    ap.add_argument("--out", default="", help="server tree to write (default: <repo>/assets/server)")
    ap.add_argument("--check", action="store_true", help="compare with the files on disk instead of writing")
    args = ap.parse_args()
    out = args.out or os.path.join(args.repo, "assets", "server")
    try:
        files = build(args.repo)
    except (CatalogueError, OSError) as e:
        sys.stderr.write(f"catalogue: {e}\n")
        return 1
    stale = []
    for store in STORES:
        folder = os.path.join(out, store)
        for name, data in files.items():
            path = os.path.join(folder, name)
            if args.check:
                try:
                    with open(path, "rb") as f:
                        if f.read() != data:
                            stale.append(path)
                except OSError:
                    stale.append(path)
            else:
                os.makedirs(folder, exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
    if stale:
        sys.stderr.write("catalogue: out of date (run make catalogue): " + ", ".join(stale) + "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
