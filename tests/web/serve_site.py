#!/usr/bin/env python3
"""Serves the built site on 127.0.0.1 as the page's tests do (.wasm as
application/wasm, a file's .gz copy sent to a browser that accepts gzip):

  serve_site.py build-web/site [--port N]

Prints the site's URL on its first line, then serves until stopped.
"""
import argparse
import sys
import time

from test_web import Site


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    site = Site(args.site, port=args.port)
    print(site.url, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        site.close()


if __name__ == "__main__":
    sys.exit(main())
