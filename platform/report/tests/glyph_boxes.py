#!/usr/bin/python3
# Where pdfminer, a reader of another family than poppler, puts every glyph of a PDF: for
# each file, page and text object (BT .. ET) the glyphs' boxes (from their origin over their
# advance, as high as the font's size from its descent) and the clip the object is drawn
# in, if any. Printed as JSON, in points from the page's top-left corner:
#   [{"file": path, "pages": [{"size": [w, h], "texts": [{"clip": [l, t, r, b] | null,
#     "glyphs": [[l, t, r, b, text], ...]}, ...]}, ...]}, ...]
import json
import sys

from pdfminer.converter import PDFPageAggregator
from pdfminer.layout import LTChar
from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage
from pdfminer.utils import apply_matrix_pt


class Interpreter(PDFPageInterpreter):
    """Marks where each text object starts among the page's items and the clip it is in."""

    def init_state(self, ctm):
        super().init_state(ctm)
        self.clip = None
        self.clips = []
        self.pending = None
        self.rectangle = None
        self.marks = []

    def do_q(self):
        self.clips.append(self.clip)
        super().do_q()

    def do_Q(self):
        if self.clips:
            self.clip = self.clips.pop()
        super().do_Q()

    def do_re(self, x, y, w, h):
        corners = [apply_matrix_pt(self.ctm, (x + dx, y + dy)) for dx in (0, w) for dy in (0, h)]
        xs = [c[0] for c in corners]
        ys = [c[1] for c in corners]
        self.rectangle = (min(xs), min(ys), max(xs), max(ys))
        super().do_re(x, y, w, h)

    def do_W(self):
        self.pending = self.rectangle

    def do_n(self):
        if self.pending is not None:
            box = self.pending
            if self.clip is not None:
                box = (max(box[0], self.clip[0]), max(box[1], self.clip[1]),
                       min(box[2], self.clip[2]), min(box[3], self.clip[3]))
            self.clip = box
            self.pending = None
        super().do_n()

    def do_BT(self):
        self.marks.append((len(self.device.cur_item._objs), self.clip))
        super().do_BT()


def read(path):
    pages = []
    with open(path, "rb") as file:
        resources = PDFResourceManager()
        device = PDFPageAggregator(resources, laparams=None)
        interpreter = Interpreter(resources, device)
        for page in PDFPage.get_pages(file):
            interpreter.process_page(page)
            layout = device.get_result()
            height = page.mediabox[3] - page.mediabox[1]
            items = list(layout)
            texts = []
            marks = interpreter.marks + [(len(items), None)]
            for (start, clip), (end, _) in zip(marks, marks[1:]):
                glyphs = [[c.x0, height - c.y1, c.x1, height - c.y0, c.get_text()]
                          for c in items[start:end] if isinstance(c, LTChar)]
                if glyphs:
                    texts.append({"clip": None if clip is None else
                                  [clip[0], height - clip[3], clip[2], height - clip[1]],
                                  "glyphs": glyphs})
            pages.append({"size": [page.mediabox[2] - page.mediabox[0], height], "texts": texts})
    return pages


print(json.dumps([{"file": path, "pages": read(path)} for path in sys.argv[1:]]))
