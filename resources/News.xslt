<?xml version="1.0" encoding="UTF-8"?>
<!-- The news pane's page while offline, made from the <news/> document:
     today's date and the user's language. Its pictures and style sheet
     ("images/", "css/news.css") are copied beside it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/news">
    <html lang="{@language}">
      <head>
        <meta charset="utf-8"/>
        <title>News</title>
        <link rel="stylesheet" type="text/css" href="css/news.css"/>
      </head>
      <body>
        <div class="header">
          <img src="images/button_arrow_l.gif" alt=""/>
          <span class="date"><xsl:value-of select="@date"/></span>
          <img src="images/button_arrow_r.gif" alt=""/>
        </div>
        <p>The news cannot be shown while you are offline. It appears here again once you are connected.</p>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
