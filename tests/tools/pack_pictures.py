"""What the picture writers' tests share: the rows of a table of the sample, and the pictures of the
pack that are not what a writer makes."""
import contextlib
import io
import os
import re
import tempfile


def table_rows(root, table):
    """The rows of data/tables/<table>, each a dict of its fields."""
    with open(os.path.join(root, "data", "tables", table), encoding="utf-8") as source:
        return [dict(re.findall(r"(\w+)=(\S+)", line)) for line in source
                if line.strip() and not line.startswith("#")]


def unlike_pack(root, write):
    """A failure line for each picture that write(scratch root) makes under data/pack/bmp and that
    differs from the pack's own; what the writer prints is dropped."""
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        made_folder = os.path.join(scratch, "data", "pack", "bmp")
        os.makedirs(made_folder)
        with contextlib.redirect_stdout(io.StringIO()):
            write(scratch)
        for name in sorted(os.listdir(made_folder)):
            with open(os.path.join(made_folder, name), "rb") as made, \
                    open(os.path.join(root, "data", "pack", "bmp", name), "rb") as packed:
                if made.read() != packed.read():
                    failures.append("data/pack/bmp/%s is not what the writer makes" % name)
    return failures


def report(failures):
    """Prints the failures; the test's exit status."""
    for failure in failures:
        print(failure)
    return 1 if failures else 0
