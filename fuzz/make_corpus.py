#!/usr/bin/env python3
"""Writes the seed corpus of small data files into fuzz/corpus/."""
from pathlib import Path

out = Path(__file__).resolve().parent / "corpus"
out.mkdir(exist_ok=True)

def cp932(text):
    return text.encode("cp932")

sample = cp932(
    "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質\r\n"
    "酸素,O2,無色,無臭,少し重い,溶けにくい,水上置換,ものを燃やす\r\n"
    "水素,H2,無色,無臭,非常に軽い,溶けにくい,水上置換,燃えると水ができる\r\n"
    "二酸化炭素,CO2,無色,無臭,重い,少し溶ける,下方置換,石灰水を白くにごらせる\r\n"
    "アンモニア,NH3,無色,刺激臭,軽い,非常に溶けやすい,上方置換,水溶液はアルカリ性\r\n"
    "窒素,N2,無色,無臭,少し軽い,溶けにくい,水上置換,空気の約78％\r\n"
    "塩素,Cl2,黄緑色,刺激臭,重い,溶けやすい,下方置換,漂白作用・殺菌作用がある\r\n")

files = {
    "sample.csv": sample,
    "quoted.csv": cp932('"NH3, アンモニア","say ""hi""","",",","two\r\nlines", "  c  " ,  d  ,end\r\n'),
    "split.csv": b"a,b,c,d\r\ne,f,g,h\r\n1,2,3,4,5,6,7,8,9\nx,y\rz\r\n",
    "symbols.csv": b"\x81\x60,\x87\x40,\x87\x82,\x5C,\x83\x5C\x95\x5C,\xB6\xDE\xBD\xA1\xDF,\xED\x40\xFA\x40,~\r\n",
    "invalid.csv": b"a\x80,b\xA0,\xFD\xFE\xFF,\x82,\x82\x41,x\x1A\x1C\x7Fy,\x81\r\n\x82",
    "truncated.csv": sample[:200] + b'"unterminated, quote',
    "thirty.csv": b"".join(b",".join(b"r%dc%d" % (r, c) for c in range(1, 9)) + b"\r\n"
                           for r in range(1, 31)),
    "empty.csv": b"",
    # Saved as UTF-8, as editors do today: what zuvka-check --to-cp932 takes.
    "utf8.csv": sample.decode("cp932").encode("utf-8"),
    "utf8bom.csv": b"\xEF\xBB\xBF" + 'a,"b\r\nc",〜,😀,ｱ\r\n'.encode("utf-8"),
}
for name, data in files.items():
    (out / name).write_bytes(data)
