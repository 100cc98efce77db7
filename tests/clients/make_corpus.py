#!/usr/bin/env python3
"""Writes the corpus of realistic documents under corpus/: the shapes that
real JSON takes and that samples written by hand rarely show (lock files,
webhook payloads, message catalogues, geo data, API record lists, id-keyed
catalogues, very wide objects). Everything is made up here from a fixed seed,
so running it again writes the same files."""
from __future__ import annotations

import argparse
import json
import random
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parent / "corpus"

SYLLABLES = ["ka", "lo", "mir", "ten", "va", "qu", "ro", "sil", "dun", "ex", "bri", "po", "zel", "ha", "tor", "neb"]
WORDS = ["alpha", "delta", "river", "stone", "quick", "lamp", "orbit", "cedar", "maple", "frost", "ember", "pixel",
         "harbor", "signal", "meadow", "copper", "violet", "tundra", "canyon", "lumen"]


def word(rnd: random.Random, parts: int = 2) -> str:
    return "".join(rnd.choice(SYLLABLES) for _ in range(parts))


def sentence(rnd: random.Random, words: int = 6) -> str:
    text = " ".join(rnd.choice(WORDS) for _ in range(words))
    return text[0].upper() + text[1:] + "."


def hexdigits(rnd: random.Random, n: int) -> str:
    return "".join(rnd.choice("0123456789abcdef") for _ in range(n))


def timestamp(rnd: random.Random) -> str:
    return (f"2025-{rnd.randint(1, 12):02d}-{rnd.randint(1, 28):02d}T"
            f"{rnd.randint(0, 23):02d}:{rnd.randint(0, 59):02d}:{rnd.randint(0, 59):02d}Z")


def package_names(rnd: random.Random, count: int) -> list[str]:
    names: set[str] = set()
    while len(names) < count:
        name = f"{word(rnd)}-{rnd.choice(WORDS)}" if rnd.random() < 0.6 else word(rnd, 3)
        if rnd.random() < 0.2:
            name = f"@{word(rnd)}/{name}"
        names.add(name)
    return sorted(names)


def version(rnd: random.Random) -> str:
    return f"{rnd.randint(0, 9)}.{rnd.randint(0, 30)}.{rnd.randint(0, 20)}"


# Lock files ---------------------------------------------------------------

def lock_v1(rnd: random.Random, count: int) -> dict:
    names = package_names(rnd, count)
    dependencies = {}
    for name in names:
        entry = {"version": version(rnd),
                 "resolved": f"https://registry.example.test/{name}/-/{name.split('/')[-1]}.tgz",
                 "integrity": "sha512-" + hexdigits(rnd, 40)}
        if rnd.random() < 0.3:
            entry["dev"] = True
        if rnd.random() < 0.1:
            entry["optional"] = True
        if rnd.random() < 0.6:
            entry["requires"] = {dep: "^" + version(rnd) for dep in rnd.sample(names, rnd.randint(1, 4))}
        dependencies[name] = entry
    return {"name": "tarn-app", "version": "1.4.0", "lockfileVersion": 1, "requires": True,
            "dependencies": dependencies}


def lock_v3(rnd: random.Random, count: int) -> dict:
    names = package_names(rnd, count)
    packages: dict = {"": {"name": "tarn-web", "version": "2.0.1",
                           "dependencies": {n: "^" + version(rnd) for n in names[:12]},
                           "devDependencies": {n: "~" + version(rnd) for n in names[12:20]}}}
    for name in names:
        entry: dict = {"version": version(rnd),
                       "resolved": f"https://registry.example.test/{name}.tgz",
                       "integrity": "sha512-" + hexdigits(rnd, 40)}
        if rnd.random() < 0.25:
            entry["dev"] = True
        if rnd.random() < 0.5:
            entry["dependencies"] = {dep: ">=" + version(rnd) for dep in rnd.sample(names, rnd.randint(1, 3))}
        if rnd.random() < 0.1:
            entry["engines"] = {"node": ">=" + str(rnd.randint(12, 20))}
        if rnd.random() < 0.05:
            entry["bin"] = {name.split("/")[-1]: "bin/cli.js"}
        if rnd.random() < 0.08:
            entry["license"] = rnd.choice(["MIT", "ISC", "Apache-2.0"])
        packages["node_modules/" + name] = entry
    return {"name": "tarn-web", "version": "2.0.1", "lockfileVersion": 3, "requires": True, "packages": packages}


def lock_list(rnd: random.Random, count: int) -> dict:
    names = [word(rnd, 3) for _ in range(count)]
    packages = []
    for name in names:
        entry: dict = {"name": name, "version": version(rnd)}
        if rnd.random() < 0.8:
            entry["source"] = "registry+https://index.example.test/"
            entry["checksum"] = hexdigits(rnd, 64)
        if rnd.random() < 0.7:
            entry["dependencies"] = rnd.sample(names, rnd.randint(1, 5))
        packages.append(entry)
    return {"version": 3, "package": packages}


# Package manifests ----------------------------------------------------------

def manifests(rnd: random.Random, count: int) -> list:
    """Package records whose members take more than one form: a port or a
    list of ports, a funding link or a list of them, a branch by name or as
    a record, a repository as a shorthand or an object."""
    def funding() -> dict:
        link = {"type": rnd.choice(["github", "opencollective", "patreon"]), "url": f"https://fund.example.test/{word(rnd)}"}
        if rnd.random() < 0.3:
            link["note"] = sentence(rnd, 3)
        return link

    records = []
    for index in range(count):
        name = word(rnd, 2)
        record: dict = {"name": name, "version": version(rnd)}
        record["ports"] = rnd.randint(1024, 9999) if index % 2 == 0 else [rnd.randint(1024, 9999) for _ in range(rnd.randint(1, 3))]
        record["funding"] = funding() if index % 3 != 1 else [funding() for _ in range(rnd.randint(1, 3))]
        record["branch"] = rnd.choice(["main", "trunk"]) if index % 2 == 1 else {"name": word(rnd), "protected": rnd.random() < 0.5}
        if index % 4 == 0:
            record["repository"] = f"github:{word(rnd)}/{name}"
        elif index % 4 == 1:
            record["repository"] = {"type": "git", "url": f"https://git.example.test/{name}.git"}
        else:
            record["repository"] = None
        records.append(record)
    return records


# Webhook payloads ---------------------------------------------------------

def user(rnd: random.Random, login: str | None = None) -> dict:
    login = login or word(rnd, 3)
    uid = rnd.randint(1000, 9_000_000)
    base = f"https://api.example.test/users/{login}"
    return {"login": login, "id": uid, "node_id": "U_" + hexdigits(rnd, 12),
            "avatar_url": f"https://avatars.example.test/u/{uid}?v=4", "url": base,
            "html_url": f"https://example.test/{login}", "followers_url": base + "/followers",
            "repos_url": base + "/repos", "type": "User", "site_admin": rnd.random() < 0.05}


def repository(rnd: random.Random) -> dict:
    owner = user(rnd)
    name = word(rnd, 2)
    return {"id": rnd.randint(10_000, 900_000_000), "node_id": "R_" + hexdigits(rnd, 12), "name": name,
            "full_name": f"{owner['login']}/{name}", "private": False, "owner": owner,
            "description": sentence(rnd) if rnd.random() < 0.7 else None, "fork": False,
            "created_at": timestamp(rnd), "pushed_at": timestamp(rnd), "size": rnd.randint(0, 90000),
            "stargazers_count": rnd.randint(0, 5000), "language": rnd.choice(["C++", "Go", None]),
            "topics": [], "default_branch": "main", "license": None}


def label(rnd: random.Random) -> dict:
    return {"id": rnd.randint(1, 10**9), "name": rnd.choice(WORDS), "color": hexdigits(rnd, 6),
            "default": rnd.random() < 0.2, "description": None}


def pull_request_event(rnd: random.Random) -> dict:
    repo = repository(rnd)
    author = user(rnd)
    head = {"label": f"{author['login']}:feature", "ref": "feature", "sha": hexdigits(rnd, 40),
            "user": author, "repo": repository(rnd)}
    base = {"label": f"{repo['owner']['login']}:main", "ref": "main", "sha": hexdigits(rnd, 40),
            "user": repo["owner"], "repo": repo}
    pr = {"url": "https://api.example.test/pulls/17", "id": rnd.randint(1, 10**9), "number": 17, "state": "open",
          "locked": False, "title": sentence(rnd), "user": author, "body": None,
          "created_at": timestamp(rnd), "updated_at": timestamp(rnd), "closed_at": None, "merged_at": None,
          "merge_commit_sha": None, "assignee": user(rnd), "assignees": [user(rnd), user(rnd)],
          "requested_reviewers": [user(rnd)], "requested_teams": [], "labels": [label(rnd), label(rnd)],
          "milestone": None, "draft": False, "head": head, "base": base, "merged": False, "mergeable": None,
          "comments": 0, "review_comments": 2, "commits": 3, "additions": 120, "deletions": 8, "changed_files": 5}
    return {"action": "opened", "number": 17, "pull_request": pr, "repository": repo, "sender": author,
            "installation": {"id": 4242, "node_id": "I_" + hexdigits(rnd, 8)}}


def push_event(rnd: random.Random) -> dict:
    def person() -> dict:
        login = word(rnd, 2)
        return {"name": login.title(), "email": f"{login}@example.test", "username": login}

    commits = []
    for _ in range(8):
        commits.append({"id": hexdigits(rnd, 40), "tree_id": hexdigits(rnd, 40), "distinct": True,
                        "message": sentence(rnd), "timestamp": timestamp(rnd),
                        "url": "https://example.test/commit/" + hexdigits(rnd, 8),
                        "author": person(), "committer": person(),
                        "added": [f"src/{word(rnd)}.cpp" for _ in range(rnd.randint(0, 2))],
                        "removed": [], "modified": [f"src/{word(rnd)}.h" for _ in range(rnd.randint(0, 3))]})
    return {"ref": "refs/heads/main", "before": hexdigits(rnd, 40), "after": hexdigits(rnd, 40),
            "repository": repository(rnd), "pusher": {"name": "ana", "email": "ana@example.test"},
            "sender": user(rnd), "created": False, "deleted": False, "forced": False, "base_ref": None,
            "compare": "https://example.test/compare/a...b", "commits": commits, "head_commit": commits[-1]}


def issue_comment_event(rnd: random.Random) -> dict:
    issue_user = user(rnd)
    return {"action": "created",
            "issue": {"id": rnd.randint(1, 10**9), "number": 88, "title": sentence(rnd), "user": issue_user,
                      "labels": [label(rnd)], "state": "open", "assignee": None, "assignees": [],
                      "comments": 4, "created_at": timestamp(rnd), "body": sentence(rnd, 20),
                      "reactions": {"total_count": 3, "+1": 2, "-1": 0, "laugh": 1, "heart": 0}},
            "comment": {"id": rnd.randint(1, 10**9), "user": user(rnd), "created_at": timestamp(rnd),
                        "updated_at": timestamp(rnd), "body": sentence(rnd, 12), "author_association": "MEMBER",
                        "reactions": {"total_count": 0, "+1": 0, "-1": 0, "laugh": 0, "heart": 0}},
            "repository": repository(rnd), "sender": issue_user}


def issue_list(rnd: random.Random, count: int) -> list:
    """An API page of issues: members that are null in some records and set
    in others (closed_at, assignee, milestone), set in none of them (locked
    reason) or present only on some (pull_request), and empty objects."""
    milestones = [{"id": rnd.randint(1, 10**6), "number": number, "title": f"v{number}.0", "due_on": None}
                  for number in range(1, 4)]
    issues = []
    for index in range(count):
        closed = rnd.random() < 0.4
        issue: dict = {"id": rnd.randint(1, 10**9), "number": 100 + index, "title": sentence(rnd, 5),
                       "state": "closed" if closed else "open", "user": user(rnd),
                       "assignee": user(rnd) if rnd.random() < 0.5 else None,
                       "milestone": rnd.choice(milestones) if rnd.random() < 0.4 else None,
                       "labels": [label(rnd) for _ in range(rnd.randint(0, 2))],
                       "comments": rnd.randint(0, 40), "created_at": timestamp(rnd),
                       "closed_at": timestamp(rnd) if closed else None,
                       "closed_by": user(rnd) if closed else None,
                       "body": sentence(rnd, 10) if rnd.random() < 0.8 else None,
                       "active_lock_reason": None, "score": round(rnd.uniform(0, 1), 3) if rnd.random() < 0.5 else None,
                       "performed_via_app": {} if rnd.random() < 0.3 else None, "reactions_extra": {}}
        if rnd.random() < 0.3:
            issue["pull_request"] = {"url": f"https://api.example.test/pulls/{100 + index}",
                                     "merged_at": timestamp(rnd) if rnd.random() < 0.5 else None}
        issues.append(issue)
    return issues


def delivery_log(rnd: random.Random, count: int) -> dict:
    """Webhook deliveries: a response that is null until one came back, a
    redelivery that points at the first attempt or at nothing, headers that
    are empty objects on some deliveries, and payload fields of varying
    nullness."""
    deliveries = []
    for index in range(count):
        answered = rnd.random() < 0.7
        deliveries.append({
            "id": 9000 + index, "guid": hexdigits(rnd, 32), "event": rnd.choice(["push", "issues", "ping"]),
            "delivered_at": timestamp(rnd), "duration": round(rnd.uniform(0, 3), 3) if answered else None,
            "status_code": rnd.choice([200, 202, 500]) if answered else None,
            "redelivery_of": 9000 + rnd.randint(0, index) if index and rnd.random() < 0.2 else None,
            "request": {"headers": {} if rnd.random() < 0.3 else {"X-Event": "push", "X-Delivery": hexdigits(rnd, 8)},
                        "payload": {"action": rnd.choice(["opened", "closed", None]),
                                    "closed_at": timestamp(rnd) if rnd.random() < 0.5 else None,
                                    "sender": {"login": word(rnd, 2), "email": None if rnd.random() < 0.5
                                               else f"{word(rnd)}@example.test"}}},
            "response": {"body": sentence(rnd, 3), "headers": {}} if answered else None,
        })
    return {"hook_id": 77, "next_page": None, "deliveries": deliveries}


def event_stream(rnd: random.Random, count: int) -> list:
    """A stream of webhook payloads of several kinds: the same people and
    repositories at many roles (user, assignee, sender, owner, merged_by),
    each kind of payload showing them with a few members more or less."""
    def person(extra: bool) -> dict:
        p = user(rnd)
        if not extra:
            del p["site_admin"]
            del p["followers_url"]
        elif rnd.random() < 0.5:
            p["email"] = None if rnd.random() < 0.5 else f"{p['login']}@example.test"
        return p

    def repo(full: bool) -> dict:
        r = repository(rnd)
        r["owner"] = person(full)
        if not full:
            for key in ("pushed_at", "size", "topics"):
                del r[key]
        return r

    events = []
    for index in range(count):
        kind = rnd.choice(["issues", "pull_request", "star", "fork"])
        full = rnd.random() < 0.5
        event: dict = {"id": str(7_000_000 + index), "type": kind, "action": rnd.choice(["opened", "closed", None]),
                       "sender": person(full), "repository": repo(full)}
        if kind == "issues":
            event["issue"] = {"id": rnd.randint(1, 10**9), "number": rnd.randint(1, 900), "title": sentence(rnd, 4),
                              "user": person(not full), "assignee": person(full) if rnd.random() < 0.6 else None,
                              "labels": [label(rnd) for _ in range(rnd.randint(0, 2))], "state": "open"}
        elif kind == "pull_request":
            event["pull_request"] = {"id": rnd.randint(1, 10**9), "number": rnd.randint(1, 900),
                                     "title": sentence(rnd, 4), "user": person(full),
                                     "merged_by": person(not full) if rnd.random() < 0.5 else None,
                                     "labels": [label(rnd)], "state": "open", "draft": rnd.random() < 0.3}
        elif kind == "fork":
            event["forkee"] = repo(not full)
        events.append(event)
    return events


def lock_v2(rnd: random.Random, count: int) -> dict:
    """A lock file of the second layout: one packages map keyed by path,
    whose entries name their package (Package), and the older dependencies
    map beside it, keyed by name, whose entries carry requires instead."""
    names = package_names(rnd, count)
    packages: dict = {"": {"name": "app", "version": "1.0.0", "license": "MIT"}}
    dependencies: dict = {}
    for name in names:
        entry = {"version": version(rnd), "resolved": f"https://registry.example.test/{name}.tgz",
                 "integrity": "sha512-" + hexdigits(rnd, 24)}
        if rnd.random() < 0.3:
            entry["dev"] = True
        packages["node_modules/" + name] = dict(entry)
        if rnd.random() < 0.4:
            packages["node_modules/" + name]["dependencies"] = {rnd.choice(names): "^" + version(rnd)}
            entry["requires"] = {rnd.choice(names): "^" + version(rnd)}
        dependencies[name] = entry
    return {"name": "app", "version": "1.0.0", "lockfileVersion": 2, "requires": True,
            "packages": packages, "dependencies": dependencies}


def i18n_partial(rnd: random.Random, count: int) -> dict:
    """A translation file keyed by message id whose untranslated messages are
    null."""
    return {key: sentence(rnd, rnd.randint(2, 6)) if rnd.random() < 0.75 else None
            for key in message_keys(rnd, count)}


# Message catalogues -------------------------------------------------------

def message_keys(rnd: random.Random, count: int) -> list[str]:
    sections = ["app", "menu", "dialog", "error", "settings", "editor", "status"]
    keys: set[str] = set()
    while len(keys) < count:
        keys.add(f"{rnd.choice(sections)}.{rnd.choice(WORDS)}.{rnd.choice(['title', 'label', 'hint', 'body'])}")
    return sorted(keys)


def i18n_flat(rnd: random.Random, count: int) -> dict:
    return {key: sentence(rnd, rnd.randint(2, 7)) for key in message_keys(rnd, count)}


def i18n_nested(rnd: random.Random) -> dict:
    def section() -> dict:
        return {rnd.choice(WORDS) + "_" + rnd.choice(WORDS): sentence(rnd, 3) for _ in range(rnd.randint(5, 12))}

    names = ["common", "toolbar", "errors", "settings", "about", "export"]
    english = {name: section() for name in names}
    german = {name: {key: "De " + text for key, text in body.items()} for name, body in english.items()}
    return {"en": english, "de": german, "meta": {"fallback": "en", "updated": timestamp(rnd)}}


def i18n_plurals(rnd: random.Random, count: int) -> dict:
    messages = {}
    for key in message_keys(rnd, count):
        if rnd.random() < 0.4:
            forms = {"one": "{count} " + rnd.choice(WORDS), "other": "{count} " + rnd.choice(WORDS) + "s"}
            if rnd.random() < 0.3:
                forms["zero"] = "No " + rnd.choice(WORDS)
            messages[key] = forms
        else:
            messages[key] = {"message": sentence(rnd, 4), "description": sentence(rnd, 6)}
    return {"locale": "en-GB", "messages": messages}


# Geo data -----------------------------------------------------------------

def coordinate(rnd: random.Random) -> list[float]:
    return [round(rnd.uniform(-180, 180), 6), round(rnd.uniform(-85, 85), 6)]


def geo_points(rnd: random.Random, count: int) -> dict:
    features = []
    for index in range(count):
        properties: dict = {"name": word(rnd, 3).title(), "population": rnd.randint(100, 2_000_000)}
        if rnd.random() < 0.5:
            properties["elevation"] = round(rnd.uniform(-20, 3000), 1)
        if rnd.random() < 0.3:
            properties["capital"] = rnd.random() < 0.5
        if rnd.random() < 0.2:
            properties["note"] = None
        features.append({"type": "Feature", "id": index + 1,
                         "geometry": {"type": "Point", "coordinates": coordinate(rnd)}, "properties": properties})
    return {"type": "FeatureCollection", "features": features}


def geo_shapes(rnd: random.Random, count: int) -> dict:
    features = []
    for index in range(count):
        kind = rnd.choice(["LineString", "Polygon"])
        if kind == "LineString":
            coordinates: list = [coordinate(rnd) for _ in range(rnd.randint(2, 6))]
        else:
            ring = [coordinate(rnd) for _ in range(rnd.randint(3, 6))]
            coordinates = [ring + [ring[0]]]
        features.append({"type": "Feature", "geometry": {"type": kind, "coordinates": coordinates},
                         "properties": {"id": f"way/{rnd.randint(1, 10**8)}", "highway": rnd.choice(WORDS),
                                        "lanes": rnd.choice([1, 2, 3, None])}})
    return {"type": "FeatureCollection", "bbox": [-180.0, -85.0, 180.0, 85.0], "features": features}


def geo_regions(rnd: random.Random, count: int) -> list:
    regions = []
    for _ in range(count):
        ring = [coordinate(rnd) for _ in range(4)]
        regions.append({"code": word(rnd).upper(), "name": word(rnd, 3).title(),
                        "centroid": {"lat": round(rnd.uniform(-85, 85), 4), "lon": round(rnd.uniform(-180, 180), 4)},
                        "boundary": [[ring + [ring[0]]]],
                        "neighbours": [word(rnd).upper() for _ in range(rnd.randint(0, 4))]})
    return regions


def geo_multipolygons(rnd: random.Random, count: int) -> dict:
    """Countries and islands: Polygon coordinates (number[][][]) and
    MultiPolygon ones (number[][][][]) in one member."""
    def polygon() -> list:
        ring = [coordinate(rnd) for _ in range(rnd.randint(3, 5))]
        return [ring + [ring[0]]]

    features = []
    for index in range(count):
        if index % 3 == 0:
            geometry = {"type": "MultiPolygon", "coordinates": [polygon() for _ in range(rnd.randint(2, 3))]}
        else:
            geometry = {"type": "Polygon", "coordinates": polygon()}
        features.append({"type": "Feature", "id": f"R{index + 1}", "geometry": geometry,
                         "properties": {"name": word(rnd, 2).title(), "area": round(rnd.uniform(1, 9000), 2)}})
    return {"type": "FeatureCollection", "features": features}


# API record lists ---------------------------------------------------------

def api_users(rnd: random.Random, count: int) -> list:
    records = []
    for index in range(count):
        record: dict = {"id": index + 1, "username": word(rnd, 3), "email": f"{word(rnd)}@example.test",
                        "display_name": word(rnd, 2).title() if rnd.random() < 0.8 else None,
                        "created_at": timestamp(rnd), "last_login": timestamp(rnd) if rnd.random() < 0.7 else None,
                        "roles": [rnd.choice(["admin", "editor", "viewer"]) for _ in range(rnd.randint(0, 2))],
                        "score": round(rnd.uniform(0, 100), 2), "verified": rnd.random() < 0.6}
        if rnd.random() < 0.5:
            record["address"] = {"street": f"{rnd.randint(1, 200)} {rnd.choice(WORDS).title()} Street",
                                 "city": word(rnd).title(), "postcode": str(rnd.randint(10000, 99999)),
                                 "country": rnd.choice(["NO", "DE", "FR"])}
        if rnd.random() < 0.3:
            record["phone"] = None
        records.append(record)
    return records


def api_orders(rnd: random.Random, count: int) -> dict:
    customers = []
    for index in range(count):
        orders = []
        for _ in range(0 if index == 1 else rnd.randint(1, 3)):
            items = [{"sku": f"SKU-{rnd.randint(1000, 9999)}", "quantity": rnd.randint(1, 5),
                      "unit_price": round(rnd.uniform(1, 200), 2),
                      "discount": round(rnd.uniform(0, 0.3), 2) if rnd.random() < 0.3 else None}
                     for _ in range(rnd.randint(1, 4))]
            orders.append({"order_id": f"O-{rnd.randint(10000, 99999)}", "placed_at": timestamp(rnd),
                           "items": items, "shipping": {"method": rnd.choice(["post", "courier"]),
                                                        "cost": round(rnd.uniform(0, 20), 2),
                                                        "tracking": None if rnd.random() < 0.4 else hexdigits(rnd, 12)},
                           "notes": []})
        customers.append({"customer_id": 5000 + index, "name": word(rnd, 3).title(), "orders": orders,
                          "phones": [] if index % 3 == 0 else [{"kind": "mobile", "number": str(rnd.randint(10**7, 10**8))}]})
    return {"generated_at": timestamp(rnd), "customers": customers}


def api_page(rnd: random.Random, count: int) -> dict:
    data = []
    for index in range(count):
        item: dict = {"type": "article", "id": str(1000 + index),
                      "attributes": {"title": sentence(rnd, 4), "body": sentence(rnd, 15), "views": rnd.randint(0, 10**6),
                                     "rating": rnd.choice([None, 1.5, 4, 4.75]), "published": rnd.random() < 0.8,
                                     "tags": [rnd.choice(WORDS) for _ in range(rnd.randint(0, 3))]},
                      "relationships": {"author": {"data": {"type": "people", "id": str(rnd.randint(1, 50))}},
                                        "comments": {"data": []}}}
        if rnd.random() < 0.2:
            item["meta"] = {"pinned": True}
        data.append(item)
    return {"data": data, "meta": {"total": 9999, "page": 3, "per_page": count},
            "links": {"self": "/articles?page=3", "next": "/articles?page=4", "prev": "/articles?page=2",
                      "first": "/articles?page=1", "last": None}}


def api_events(rnd: random.Random, count: int) -> list:
    events = []
    for _ in range(count):
        kind = rnd.choice(["click", "view", "purchase"])
        event: dict = {"event": kind, "at": rnd.randint(1_600_000_000_000, 1_800_000_000_000),
                       "session": hexdigits(rnd, 16), "context": {"ua": "Agent/" + version(rnd), "ip": None}}
        if kind == "purchase":
            event["amount"] = round(rnd.uniform(1, 500), 2)
            event["items"] = [{"sku": hexdigits(rnd, 6), "qty": rnd.randint(1, 3)} for _ in range(rnd.randint(1, 3))]
        else:
            event["items"] = []
        if rnd.random() < 0.2:
            event["experiment"] = {"name": rnd.choice(WORDS), "variant": rnd.choice(["a", "b"])}
        events.append(event)
    return events


# Id-keyed catalogues ------------------------------------------------------

def catalogue_products(rnd: random.Random, count: int) -> dict:
    products = {}
    for _ in range(count):
        key = f"prod_{hexdigits(rnd, 8)}"
        product: dict = {"name": word(rnd, 3).title(), "price": round(rnd.uniform(1, 999), 2),
                         "currency": "EUR", "stock": rnd.randint(0, 500), "tags": [rnd.choice(WORDS)]}
        if rnd.random() < 0.3:
            product["discontinued"] = True
        if rnd.random() < 0.4:
            product["dimensions"] = {"w": rnd.randint(1, 100), "h": rnd.randint(1, 100), "d": rnd.randint(1, 100)}
        products[key] = product
    return {"currency": "EUR", "updated": timestamp(rnd), "products": products}


def catalogue_numeric(rnd: random.Random, count: int) -> dict:
    return {str(rnd.randint(100000, 999999)): {"title": sentence(rnd, 3), "year": rnd.randint(1950, 2025),
                                               "rating": round(rnd.uniform(1, 10), 1),
                                               "genres": [rnd.choice(WORDS) for _ in range(rnd.randint(1, 3))]}
            for _ in range(count)}


def catalogue_nested(rnd: random.Random, categories: int, items: int) -> dict:
    result = {}
    for _ in range(categories):
        slug = f"{rnd.choice(WORDS)}-{rnd.choice(WORDS)}"
        result[slug] = {"label": slug.replace("-", " ").title(),
                        "items": {f"SKU{rnd.randint(10000, 99999)}": {"name": word(rnd, 2), "qty": rnd.randint(0, 9),
                                                                      "price": rnd.randint(1, 90)}
                                  for _ in range(items)}}
    return {"store": "tarn-north", "categories": result}


def emoji_table(rnd: random.Random, count: int) -> dict:
    """Keys that are no identifiers at all (symbols and code points)."""
    table = {}
    for _ in range(count):
        code = rnd.randint(0x1F300, 0x1F6FF)
        table[chr(code)] = {"code": f"U+{code:X}", "name": word(rnd, 2), "aliases": [":" + word(rnd) + ":"]}
    return table


# Wide objects -------------------------------------------------------------

def wide_strings(rnd: random.Random, count: int) -> dict:
    return {f"field_{index:03d}_{rnd.choice(WORDS)}": sentence(rnd, 2) for index in range(count)}


def wide_longs(rnd: random.Random, count: int) -> dict:
    return {f"counter{index}": rnd.randint(-2**40, 2**40) for index in range(count)}


def wide_mixed(rnd: random.Random, count: int, records: int) -> list:
    kinds = [rnd.choice(["double", "bool", "string", "long", "nullable", "list"]) for _ in range(count)]
    rows = []
    for _ in range(records):
        row: dict = {}
        for index, kind in enumerate(kinds):
            key = f"m{index}"
            if kind == "double":
                row[key] = round(rnd.uniform(-1e6, 1e6), 3)
            elif kind == "bool":
                row[key] = rnd.random() < 0.5
            elif kind == "string":
                row[key] = word(rnd)
            elif kind == "long":
                row[key] = rnd.randint(0, 10**12)
            elif kind == "nullable":
                row[key] = None if rnd.random() < 0.5 else rnd.randint(0, 9)
            else:
                row[key] = [rnd.randint(0, 9) for _ in range(rnd.randint(0, 2))]
        rows.append(row)
    return rows


def wide_nested(rnd: random.Random) -> dict:
    """A wide object inside an array inside a wide object, names that clash
    once sanitized, a keyword and an "is" name next to its getter's twin."""
    inner = {f"v{index}": round(rnd.uniform(0, 1), 4) for index in range(130)}
    outer = {f"s{index}": word(rnd) for index in range(126)}
    outer.update({"class": "x", "isActive": True, "active": False, "url": "u", "Url": "U", "a-b": 1, "a_b": 2,
                  "rows": [dict(inner), dict(inner)], "total": None})
    return outer


def ticket_list(rnd: random.Random, count: int) -> list:
    """A help desk's tickets: small closed sets of strings (status, priority,
    channel, a resolution that is empty until the ticket is closed, tags,
    roles, symbols that make no identifier) beside strings that repeat but
    are no enums (ids, names, subjects, URLs, a value seen once, a field of
    one value, country codes of too many values)."""
    statuses = ["open", "pending", "in-progress", "on_hold", "closed"]
    agents = [{"name": word(rnd), "role": rnd.choice(["admin", "agent", "agent", "light-agent"])} for _ in range(6)]
    tickets = []
    for number in range(count):
        status = statuses[number % len(statuses)] if number % 7 else "open"
        ticket = {
            "id": f"T-{1000 + number}",
            "status": status,
            "priority": rnd.choice(["low", "normal", "normal", "high", "urgent"]),
            "channel": rnd.choice(["email", "web", "chat", "phone"]),
            "type": rnd.choice(["question", "incident", "problem", "task", None]),
            "subject": sentence(rnd, 4),
            "url": f"https://help.example/tickets/{1000 + number}",
            "requester_name": rnd.choice(["Ann", "Bo", "Cy", "Di"]),
            "via": "api",
            "country": rnd.choice(["DE", "FR", "US", "GB", "NL", "SE", "NO", "DK", "PL", "CZ", "AT", "CH"]),
            "currency_symbol": rnd.choice(["$", "\u20ac"]),
            "resolution": "" if status != "closed" else ["fixed", "duplicate", "wontfix"][number % 3],
            "tags": rnd.sample(["billing", "bug", "feature", "login", "refund"], rnd.randint(0, 3)),
            "assignee": rnd.choice(agents) if number % 3 else None,
        }
        if number == 5:
            ticket["escalation"] = "manager"
        if number % 4 == 0:
            ticket["sentiment"] = rnd.choice(["\U0001F600", "\U0001F61E"])
        tickets.append(ticket)
    return tickets


def schedule(rnd: random.Random, count: int) -> list:
    """Bookings of a calendar API: date-times with fractions of every length
    and offsets east and west of UTC, full dates, nullable and listed ones,
    and a member that mixes the two forms (which stays a string)."""
    def moment(fraction: bool) -> str:
        text = timestamp(rnd)[:-1]
        if fraction:
            text += "." + "".join(rnd.choice("0123456789") for _ in range(rnd.randint(1, 9)))
        offset = rnd.choice(["Z", "+01:00", "-05:30", "+14:00", "-00:00", "+09:45"])
        return text + offset

    def day() -> str:
        return f"202{rnd.randint(0, 9)}-{rnd.randint(1, 12):02d}-{rnd.randint(1, 28):02d}"

    bookings = []
    for index in range(count):
        booking = {"id": index + 1, "created_at": moment(rnd.random() < 0.7),
                   "starts": moment(False), "ends": moment(True),
                   "day": "2024-02-29" if index == 0 else day(),
                   "cancelled_at": moment(True) if rnd.random() < 0.3 else None,
                   "reminders": [moment(rnd.random() < 0.5) for _ in range(rnd.randint(1, 3))],
                   "holidays": [day() for _ in range(rnd.randint(1, 2))],
                   "when": moment(False) if index % 2 else day()}
        if rnd.random() < 0.5:
            booking["confirmed_on"] = day()
        bookings.append(booking)
    return bookings


def documents() -> dict[str, object]:
    rnd = random.Random(20261216)
    return {
        "lock_v1_300": lock_v1(rnd, 300),
        "lock_v3_250": lock_v3(rnd, 250),
        "lock_list_200": lock_list(rnd, 200),
        "webhook_pull_request": pull_request_event(rnd),
        "webhook_push": push_event(rnd),
        "webhook_issue_comment": issue_comment_event(rnd),
        "i18n_flat": i18n_flat(rnd, 200),
        "i18n_nested": i18n_nested(rnd),
        "i18n_plurals": i18n_plurals(rnd, 120),
        "geo_points": geo_points(rnd, 60),
        "geo_shapes": geo_shapes(rnd, 30),
        "geo_regions": geo_regions(rnd, 25),
        "api_users": api_users(rnd, 80),
        "api_orders": api_orders(rnd, 30),
        "api_page": api_page(rnd, 25),
        "api_events": api_events(rnd, 100),
        "catalogue_products": catalogue_products(rnd, 150),
        "catalogue_numeric": catalogue_numeric(rnd, 120),
        "catalogue_nested": catalogue_nested(rnd, 12, 8),
        "catalogue_emoji": emoji_table(rnd, 60),
        "wide_strings_300": wide_strings(rnd, 300),
        "wide_longs_150": wide_longs(rnd, 150),
        "wide_longs_124": wide_longs(rnd, 124),
        "wide_longs_125": wide_longs(rnd, 125),
        "wide_mixed_200": wide_mixed(rnd, 200, 3),
        "wide_nested": wide_nested(rnd),
        # Added later: new documents go last, so the earlier ones stay as
        # they were.
        "api_issues": issue_list(rnd, 40),
        "webhook_deliveries": delivery_log(rnd, 30),
        "i18n_partial": i18n_partial(rnd, 60),
        "geo_multipolygons": geo_multipolygons(rnd, 12),
        "package_manifests": manifests(rnd, 24),
        "webhook_event_stream": event_stream(rnd, 24),
        "lock_v2_120": lock_v2(rnd, 120),
        # A seed of its own, so that it stays the same whatever comes before.
        "api_tickets": ticket_list(random.Random(20270102), 60),
        "api_schedule": schedule(rnd, 40),
    }


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=OUT)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for name, document in documents().items():
        text = json.dumps(document, ensure_ascii=False, indent=1) + "\n"
        (args.out / f"{name}.json").write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
