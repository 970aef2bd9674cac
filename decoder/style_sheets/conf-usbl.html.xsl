<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders the USBL configuration log (root "configurationLog", one "usblConfiguration" per
     configuration period) as one HTML page: the system, its antenna, its beacons, the sensors'
     installation and the sound velocity profile of each period. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>USBL configuration</title>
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
        <h1>USBL configuration</h1>
        <xsl:if test="not(configurationLog/usblConfiguration)">
          <p class="none">The log holds no configuration.</p>
        </xsl:if>
        <xsl:apply-templates select="configurationLog/usblConfiguration"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="usblConfiguration">
    <h2>
      <xsl:text>Configuration </xsl:text>
      <xsl:value-of select="position()"/>
      <xsl:if test="@date">
        <xsl:text> of </xsl:text>
        <xsl:value-of select="@date"/>
      </xsl:if>
    </h2>
    <xsl:if test="not(*)">
      <p class="none">No configuration telegram was received.</p>
    </xsl:if>
    <xsl:apply-templates select="usbl/*[not(self::beacon)]" mode="card"/>
    <xsl:if test="usbl/beacon">
      <h3>Beacons</h3>
      <table>
        <tr>
          <th>beacon id</th><th>unique id</th><th>family</th><th>mode</th>
          <th>interrogation code</th><th>reply code</th><th>reply bandwidth</th>
          <th>turn-around time</th><th>demodulation frequency offset</th><th>usage</th>
          <th>depth source</th><th>depth sensor SD</th><th>user-defined depth SD</th>
        </tr>
        <xsl:for-each select="usbl/beacon">
          <tr>
            <td class="number"><xsl:value-of select="@beaconId"/></td>
            <td class="number"><xsl:value-of select="@uniqueId"/></td>
            <td><xsl:value-of select="family"/></td>
            <td><xsl:value-of select="mode"/></td>
            <td class="number"><xsl:value-of select="interrogationCode"/></td>
            <td class="number"><xsl:value-of select="replyCode"/></td>
            <td class="number"><xsl:value-of select="replyBandwidth"/></td>
            <td class="number"><xsl:value-of select="turnAroundTime"/></td>
            <td class="number"><xsl:value-of select="demodulationFrequencyOffset"/></td>
            <td><xsl:value-of select="usage"/></td>
            <td><xsl:value-of select="depth/@source"/></td>
            <td class="number"><xsl:value-of select="depth/depthSensorSd"/></td>
            <td class="number"><xsl:value-of select="depth/userDefinedDepthSd"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:apply-templates select="*[not(self::usbl)]" mode="card"/>
  </xsl:template>

  <!-- A sound velocity profile: one row per interface. -->
  <xsl:template match="soundVelocityProfile" mode="card">
    <h3>Sound velocity profile</h3>
    <table>
      <tr><th>depth (m)</th><th>sound velocity (m/s)</th></tr>
      <xsl:for-each select="interface">
        <tr>
          <td class="number"><xsl:value-of select="@depth"/></td>
          <td class="number"><xsl:value-of select="@soundVelocity"/></td>
        </tr>
      </xsl:for-each>
    </table>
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
