<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders the Haldor configuration log (root "configurationLog", one "haldorConfiguration" per
     configuration period) as one HTML page: the system, its initial state, its beacons and
     acoustic channels, the sound velocity profile and the tide compensation of each period. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Haldor configuration</title>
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
        <h1>Haldor configuration</h1>
        <xsl:if test="not(configurationLog/haldorConfiguration)">
          <p class="none">The log holds no configuration.</p>
        </xsl:if>
        <xsl:apply-templates select="configurationLog/haldorConfiguration"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="haldorConfiguration">
    <h2>
      <xsl:text>Configuration </xsl:text>
      <xsl:value-of select="position()"/>
      <xsl:if test="@date">
        <xsl:text> of </xsl:text>
        <xsl:value-of select="@date"/>
      </xsl:if>
    </h2>
    <xsl:if test="not(haldor/*) and not(soundVelocityProfile) and not(tide)">
      <p class="none">No configuration telegram was received.</p>
    </xsl:if>
    <xsl:apply-templates select="haldor/*[not(self::beacon or self::acousticChannel)]" mode="card"/>
    <xsl:if test="haldor/beacon">
      <h3>Beacons</h3>
      <table>
        <tr>
          <th>beacon id</th><th>label</th><th>family</th>
          <th>common channel: mode, interrogation, reply</th><th>relay channel: mode, interrogation, reply</th>
          <th>turn-around time</th><th>blanking time</th><th>relay</th><th>usage</th>
          <th>calibration</th><th>initial position</th><th>external depth sensor</th>
        </tr>
        <xsl:for-each select="haldor/beacon">
          <tr>
            <td class="number"><xsl:value-of select="@beaconId"/></td>
            <td><xsl:value-of select="@label"/></td>
            <td><xsl:value-of select="family"/></td>
            <xsl:for-each select="channel[@type = 'common'] | channel[@type = 'relay']">
              <td><xsl:value-of select="mode"/>, <xsl:value-of select="interrogationCode"/>, <xsl:value-of select="replyCode"/></td>
            </xsl:for-each>
            <td class="number"><xsl:value-of select="turnAroundTime"/></td>
            <td class="number"><xsl:value-of select="blankingTime"/></td>
            <td><xsl:value-of select="relay"/></td>
            <td><xsl:value-of select="usage"/></td>
            <td>
              <xsl:for-each select="calibration">
                <xsl:text>enabled </xsl:text><xsl:value-of select="@enabled"/>
                <xsl:text>, end </xsl:text><xsl:value-of select="@endMethod"/>
                <xsl:text>, threshold </xsl:text><xsl:value-of select="endThreshold"/>
                <xsl:text>, restart automatically </xsl:text><xsl:value-of select="@restartAutomatically"/>
              </xsl:for-each>
            </td>
            <td>
              <xsl:for-each select="initialPosition/*">
                <xsl:if test="position() &gt; 1">, </xsl:if>
                <xsl:value-of select="local-name()"/>
                <xsl:text> </xsl:text>
                <xsl:value-of select="."/>
              </xsl:for-each>
            </td>
            <td><xsl:value-of select="externalDepthSensor"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:if test="haldor/acousticChannel">
      <h3>Acoustic channels</h3>
      <table>
        <tr>
          <th>id</th><th>mode</th><th>interrogation code</th><th>reply code</th>
          <th>turn-around time</th><th>blanking time</th><th>timeout</th>
        </tr>
        <xsl:for-each select="haldor/acousticChannel">
          <tr>
            <td class="number"><xsl:value-of select="@id"/></td>
            <td><xsl:value-of select="mode"/></td>
            <td class="number"><xsl:value-of select="interrogationCode"/></td>
            <td class="number"><xsl:value-of select="replyCode"/></td>
            <td class="number"><xsl:value-of select="turnAroundTime"/></td>
            <td class="number"><xsl:value-of select="blankingTime"/></td>
            <td class="number"><xsl:value-of select="timeout"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:apply-templates select="soundVelocityProfile | tide" mode="card"/>
  </xsl:template>

  <!-- The tide compensation: its method, its prediction parameters and the predicted heights. -->
  <xsl:template match="tide" mode="card">
    <h3>Tide compensation</h3>
    <table>
      <tr><th>method</th><td><xsl:value-of select="@method"/></td></tr>
      <xsl:for-each select="predictionParameters/*">
        <tr><th><xsl:value-of select="local-name()"/></th><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
    </table>
    <xsl:if test="prediction">
      <table>
        <tr><th>date</th><th>height (m)</th></tr>
        <xsl:for-each select="prediction">
          <tr><td><xsl:value-of select="@date"/></td><td class="number"><xsl:value-of select="@value"/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:if>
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
