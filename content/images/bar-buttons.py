#!/usr/bin/env python3
# Writes the in-puzzle bar's buttons beside this file: the round button face with an icon drawn on it
# in the warm ink colour, one picture each, so that a button's whole picture can be shown, hidden or
# swapped as one image.
import pathlib
import re

here = pathlib.Path(__file__).parent
face = (here / "ui-round-button.svg").read_text()
face_body = face[face.index("<defs>"):face.rindex("</svg>")]
for name in ["close", "restart", "try", "revert", "fix", "hint", "undo", "redo"]:
    icon = (here / f"ui-icon-{name}.svg").read_text()
    body = icon[icon.index(">", icon.index("<svg")) + 1:icon.rindex("</svg>")]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S).strip()
    body = body.replace("#ffffff", "#ffff64").replace('id="core"', 'id="icon-core"').replace("url(#core)", "url(#icon-core)")
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128" width="128" height="128">\n'
           f'  <!-- Made by bar-buttons.py from ui-round-button.svg and ui-icon-{name}.svg. -->\n'
           f'  {face_body.strip()}\n'
           f'  <g transform="translate(34 30) scale(0.94)">\n    {body}\n  </g>\n</svg>\n')
    (here / f"ui-bar-{name}.svg").write_text(svg)
