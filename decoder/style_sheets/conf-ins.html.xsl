<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders the INS configuration log (root "configurationLog", one "insConfiguration" per recorded
     configuration) as one HTML page: the identification, the installation and a table of the
     aiding sensors of each configuration. Every value of the log appears on the page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>INS configuration</title>
        <style>
          body { font-family: sans-serif; margin: 1.5em; color: #222; }
          h1 { font-size: 1.5em; } h2 { font-size: 1.25em; border-bottom: 1px solid #888; }
          h3 { font-size: 1.05em; margin-bottom: 0.3em; }
          table { border-collapse: collapse; margin-bottom: 1em; }
          th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
          th { background: #eee; font-weight: normal; }
          td.number { text-align: right; font-family: monospace; }
          .none { color: #888; }
        </style>
      </head>
      <body>
        <h1>INS configuration</h1>
        <xsl:if test="not(configurationLog/insConfiguration)">
          <p class="none">The log holds no configuration.</p>
        </xsl:if>
        <xsl:apply-templates select="configurationLog/insConfiguration"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="insConfiguration">
    <h2>
      <xsl:text>Configuration </xsl:text>
      <xsl:value-of select="position()"/>
      <xsl:if test="@date">
        <xsl:text> of </xsl:text>
        <xsl:value-of select="@date"/>
      </xsl:if>
    </h2>
    <xsl:apply-templates select="systemIdentification" mode="card">
      <xsl:with-param name="title">System identification</xsl:with-param>
    </xsl:apply-templates>
    <xsl:apply-templates select="systemConfiguration" mode="card">
      <xsl:with-param name="title">System configuration</xsl:with-param>
    </xsl:apply-templates>
    <xsl:variable name="sensors" select="*[not(self::systemIdentification or self::systemConfiguration)]"/>
    <xsl:if test="$sensors">
      <h3>Aiding sensors</h3>
      <table>
        <tr>
          <th>sensor</th><th>id</th>
          <th>lever arm xv1 (m)</th><th>xv2 (m)</th><th>xv3 (m)</th>
          <th>misalignment heading, roll, pitch (deg)</th><th>scale factor</th>
          <th>transponder</th><th>data received</th>
        </tr>
        <xsl:for-each select="$sensors">
          <tr>
            <td><xsl:value-of select="local-name()"/></td>
            <td><xsl:value-of select="@id"/></td>
            <td class="number"><xsl:value-of select="leverArm/@xv1"/></td>
            <td class="number"><xsl:value-of select="leverArm/@xv2"/></td>
            <td class="number"><xsl:value-of select="leverArm/@xv3"/></td>
            <td class="number">
              <xsl:if test="misalignment">
                <xsl:value-of select="misalignment/@heading"/>, <xsl:value-of select="misalignment/@roll"/>, <xsl:value-of select="misalignment/@pitch"/>
              </xsl:if>
            </td>
            <td class="number"><xsl:value-of select="scaleFactor"/></td>
            <td><xsl:value-of select="@transponderId"/></td>
            <td>
              <xsl:for-each select="dataReceived | btDataReceived | wtDataReceived">
                <xsl:if test="position() &gt; 1">, </xsl:if>
                <xsl:if test="self::btDataReceived">bottom track </xsl:if>
                <xsl:if test="self::wtDataReceived">water track </xsl:if>
                <xsl:value-of select="."/>
              </xsl:for-each>
            </td>
          </tr>
        </xsl:for-each>
      </table>
      <xsl:if test="lbl/beacon">
        <h3>LBL beacons</h3>
        <table>
          <tr><th>transponder code</th><th>beacon id</th></tr>
          <xsl:for-each select="lbl/beacon">
            <tr><td><xsl:value-of select="@tpCode"/></td><td class="number"><xsl:value-of select="@beaconId"/></td></tr>
          </xsl:for-each>
        </table>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- An element as a table of its attributes and of its simple children; its compound children
       follow as their own tables. -->
  <xsl:template match="*" mode="card">
    <xsl:param name="title" select="local-name()"/>
    <h3><xsl:value-of select="$title"/></h3>
    <table>
      <xsl:for-each select="@*">
        <tr><th><xsl:value-of select="local-name()"/></th><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
      <xsl:for-each select="*[not(*)]">
        <tr>
          <th>
            <xsl:value-of select="local-name()"/>
            <xsl:if test="@component">
              <xsl:text> </xsl:text>
              <xsl:value-of select="@component"/>
            </xsl:if>
          </th>
          <td>
            <xsl:value-of select="normalize-space(.)"/>
            <xsl:for-each select="@*[local-name() != 'component']">
              <xsl:if test="position() &gt; 1 or normalize-space(..) != ''">, </xsl:if>
              <xsl:value-of select="local-name()"/>
              <xsl:text> </xsl:text>
              <xsl:value-of select="."/>
            </xsl:for-each>
          </td>
        </tr>
      </xsl:for-each>
    </table>
    <xsl:apply-templates select="*[*]" mode="card"/>
  </xsl:template>
</xsl:stylesheet>
