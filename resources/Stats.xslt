<?xml version="1.0" encoding="UTF-8"?>
<!-- The user's keying statistics page, made from the <stats/> document of
     the image-set mode. The figures arrive as attributes; -1 means "not
     known" (the arbitration figures of a keyer). stats.css comes from the
     folder "Stats", copied beside the page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template name="figure">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="$value = '-1'">&#8211;</xsl:when>
      <xsl:otherwise><xsl:value-of select="format-number($value, '#,##0')"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="/stats">
    <html lang="{@language}">
      <head>
        <meta charset="utf-8"/>
        <title>Statistics</title>
        <link rel="stylesheet" type="text/css" href="stats.css"/>
      </head>
      <body>
        <h1><xsl:value-of select="@role"/></h1>
        <table class="figures">
          <tr><th></th><th>Last 90 days</th><th>All time</th></tr>
          <tr>
            <td>Records keyed</td>
            <td><xsl:call-template name="figure"><xsl:with-param name="value" select="@last90"/></xsl:call-template></td>
            <td><xsl:call-template name="figure"><xsl:with-param name="value" select="@totalKeyed"/></xsl:call-template></td>
          </tr>
          <tr>
            <td><a href="accuracy.html">Accuracy</a></td>
            <td><xsl:call-template name="figure"><xsl:with-param name="value" select="@last90Accuracy"/></xsl:call-template> %</td>
            <td><xsl:call-template name="figure"><xsl:with-param name="value" select="@totalAccuracy"/></xsl:call-template> %</td>
          </tr>
          <xsl:if test="@totalArbitrated != '-1'">
            <tr>
              <td>Records arbitrated</td>
              <td><xsl:call-template name="figure"><xsl:with-param name="value" select="@last90Arb"/></xsl:call-template></td>
              <td><xsl:call-template name="figure"><xsl:with-param name="value" select="@totalArbitrated"/></xsl:call-template></td>
            </tr>
          </xsl:if>
        </table>
        <xsl:if test="@sinceDate != ''">
          <p class="since">Keying since <xsl:value-of select="@sinceDate"/>: <xsl:value-of select="@recsPerDay"/> records a day.</p>
        </xsl:if>
        <xsl:if test="@showactive = 'true' and @badgeThreshold &gt; 0">
          <p class="badge">
            <xsl:choose>
              <xsl:when test="@last90 &gt;= @badgeThreshold">You hold the activity badge.</xsl:when>
              <xsl:otherwise>Key <xsl:value-of select="@badgeThreshold - @last90"/> more records in 90 days for the activity badge.</xsl:otherwise>
            </xsl:choose>
          </p>
        </xsl:if>
        <xsl:if test="@qualifies = 'true'">
          <p class="qualifies">You qualify as an arbitrator.</p>
        </xsl:if>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
