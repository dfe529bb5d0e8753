#!/usr/bin/env python3
"""Puts the storybook's own texts (tools/storybook_texts.json) into the game language files
content/ZomiqGameLangs/lang_<code>.json, grouped at the end of each file's strings. A language
without its own texts gets the English ones. Files that do not exist are left alone.

Run from anywhere: python3 tools/add_storybook_texts.py
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def main():
    texts = json.loads((ROOT / "tools" / "storybook_texts.json").read_text(encoding="utf-8"))
    codes = set(texts["en"])
    for path in sorted((ROOT / "content" / "ZomiqGameLangs").glob("lang_*.json")):
        doc = json.loads(path.read_text(encoding="utf-8"))
        lang = doc["language"]
        ours = texts.get(lang.get("lang_code"), texts["en"])
        strings = [s for s in lang.get("strings", []) if s.get("code") not in codes]
        strings += [{"code": code, "text": ours[code]} for code in texts["en"]]
        lang["strings"] = strings
        path.write_text(json.dumps(doc, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
        print(f"{path.name}: {len(ours)} storybook texts")


if __name__ == "__main__":
    main()
