<?xml version="1.0" encoding="UTF-8"?>
<!-- A rendering of the decoding report for the tests. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/pelkorDecodeLog">
    <html>
      <body>
        <h1>Decoding <xsl:value-of select="result"/></h1>
        <ul>
          <xsl:for-each select="inputFile">
            <li class="input"><xsl:value-of select="@path"/></li>
          </xsl:for-each>
        </ul>
        <table>
          <xsl:for-each select="usbl|haldor|ins">
            <tr><td><xsl:value-of select="name()"/></td><td><xsl:value-of select="@data"/></td>
              <td><xsl:value-of select="@from"/></td><td><xsl:value-of select="@to"/></td></tr>
          </xsl:for-each>
        </table>
        <xsl:for-each select="log/*">
          <p class="{name()}"><xsl:value-of select="@type"/>: <xsl:value-of select="."/></p>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
