"""The demonstration's news page: GET /news answers a short HTML page of the
programme's news (the program's News tab shows the address it is given,
QUORVIK_NEWS_URL, which scripts/run-demo points here), so that the tab shows
news without reaching any other address. Its link is an ordinary clicked
link, which the program hands to the browser."""

HTML_CONTENT_TYPE = "text/html; charset=utf-8"
NEWS_PATH = "/news"

PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Quorvik news</title>
<style>
body { font-family: sans-serif; margin: 12px; color: #222; }
h1 { font-size: 1.2em; margin: 0 0 8px; }
h2 { font-size: 1em; margin: 14px 0 4px; }
p { margin: 0 0 6px; line-height: 1.35; }
.date { color: #666; font-size: 0.9em; }
</style></head>
<body>
<h1>News from the keying programme</h1>
<h2>Parish registers need keyers</h2>
<p class="date">This week</p>
<p>The baptism registers of eight parishes are ready to key. Each image set holds two or three pages;
download one from the Download button and key the parish, the year and every child's name and age.</p>
<h2>Reviewers wanted</h2>
<p>Experienced keyers may now review the work of others. Review sets show the first keyer's values;
check each field and correct it where the page says otherwise.</p>
<h2>Keying by keyboard</h2>
<p>Every command has a key: Help &gt; Keyboard Shortcuts lists them all.</p>
<p><a href="https://www.quorvik.org/news">More news on the programme's web site</a></p>
</body></html>
"""


class NewsPageService:
    name = "news page"
    paths = (NEWS_PATH,)

    def handle(self, exchange, stand_in):
        if exchange.method != "GET":
            exchange.send_text(405, "The news page takes GET")
            return
        exchange.send(200, PAGE.encode("utf-8"), HTML_CONTENT_TYPE)
