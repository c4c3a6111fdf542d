#!/usr/bin/env python3
"""Writes the site's service worker from its template: the list of the
site's files and a hash of their contents take the template's places."""
import hashlib
import json
import os
import sys

template, site = sys.argv[1], sys.argv[2]
files = sorted(f for f in os.listdir(site)
               if os.path.isfile(os.path.join(site, f)) and f != "sw.js" and not f.startswith("."))
h = hashlib.sha256()
for f in files:
    h.update(f.encode())
    with open(os.path.join(site, f), "rb") as fh:
        h.update(hashlib.sha256(fh.read()).digest())
with open(template, encoding="utf-8") as fh:
    text = fh.read()
text = text.replace("@VERSION@", h.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as fh:
    fh.write(text)
